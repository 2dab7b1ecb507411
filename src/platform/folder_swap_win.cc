// folder_swap.h on Windows: Win32 calls with UTF-16 paths.
#include <windows.h>

#include <cerrno>

#include "platform/file_util.h"
#include "platform/folder_swap.h"
#include "platform/wide_text.h"

namespace kx {
namespace {

void setErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: errno = ENOENT; break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: errno = EWOULDBLOCK; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: errno = EACCES; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: errno = EEXIST; break;
    default: errno = EIO; break;
  }
}

// Renames a folder; a folder holding a file another program has open without
// delete sharing cannot be moved (sharing violation or access denied).
bool moveFolder(const std::string& from, const std::string& to) {
  if (::MoveFileExW(toWide(from).c_str(), toWide(to).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  setErrnoOf(::GetLastError());
  return false;
}

}  // namespace

bool syncFile(const std::string& path) {
  HANDLE h = ::CreateFileW(toWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    setErrnoOf(::GetLastError());
    return false;
  }
  const bool ok = ::FlushFileBuffers(h) != 0;
  if (!ok) setErrnoOf(::GetLastError());
  ::CloseHandle(h);
  return ok;
}

bool swapFolders(const std::string& from, const std::string& to) {
  if (!isFolder(to)) return moveFolder(from, to);
  const std::string aside = from + ".old";
  if (!moveFolder(to, aside)) return false;
  if (!moveFolder(from, to)) {
    const int err = errno;
    moveFolder(aside, to);
    errno = err;
    return false;
  }
  moveFolder(aside, from);  // should this fail, the old folder stays beside from as ".old"
  return true;
}

}  // namespace kx
