#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/error_reason.h"
#include "platform/wide_text.h"

namespace kx {
namespace {

// The Win32 error the file layer mapped to errno value error.
DWORD win32ErrorOf(int error) {
  switch (error) {
    case ENOENT: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case EWOULDBLOCK:
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case ENOSPC:
    case EFBIG: return ERROR_DISK_FULL;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EISDIR: return ERROR_DIRECTORY;
    case EIO: return ERROR_READ_FAULT;
    default: return 0;
  }
}

}  // namespace

std::string errorReason(int error) {
  const DWORD code = win32ErrorOf(error);
  if (code != 0) {
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (n > 0 && text != nullptr) {
      std::wstring_view view(text, n);
      // The system's texts end in a full stop and CR LF; the messages put
      // their own stop after the reason.
      while (!view.empty() && (view.back() == L'\r' || view.back() == L'\n' || view.back() == L' ' ||
                               view.back() == L'.' || view.back() == L'\u3002')) {
        view.remove_suffix(1);
      }
      std::string reason = fromWide(view);
      ::LocalFree(text);
      if (!reason.empty()) return reason;
    } else if (text != nullptr) {
      ::LocalFree(text);
    }
  }
  return std::strerror(error);
}

}  // namespace kx
