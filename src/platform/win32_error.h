// The errno value of a failed Win32 call, so that messages and callers see the
// same reasons on both platforms.
#pragma once
#ifdef _WIN32

namespace kx {

// Leaves errno at the nearest value to the thread's last Win32 error (ENOENT,
// EACCES, EWOULDBLOCK for a file held by another program, ENOSPC, EEXIST,
// EISDIR, EIO otherwise).
void setErrnoFromWin32();

}  // namespace kx

#endif
