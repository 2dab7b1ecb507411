// folder_swap.h on Windows: Win32 calls with UTF-16 paths.
#include <windows.h>

#include <cerrno>

#include "platform/file_util.h"
#include "platform/folder_swap.h"
#include "platform/wide_text.h"
#include "platform/win32_error.h"

namespace kx {
namespace {

// Renames a folder; a folder holding a file another program has open without
// delete sharing cannot be moved (sharing violation or access denied).
bool moveFolder(const std::string& from, const std::string& to) {
  if (::MoveFileExW(toWide(from).c_str(), toWide(to).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  setErrnoFromWin32();
  return false;
}

}  // namespace

bool syncFile(const std::string& path) {
  HANDLE h = ::CreateFileW(toWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    setErrnoFromWin32();
    return false;
  }
  const bool ok = ::FlushFileBuffers(h) != 0;
  if (!ok) setErrnoFromWin32();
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
