#include <windows.h>

#include <optional>
#include <utility>

#include "platform/file_identity.h"
#include "platform/wide_text.h"

namespace kx {
namespace {

// The volume and file index of path's file (a folder too); nullopt when it
// cannot be opened for its attributes.
std::optional<std::pair<DWORD, ULONGLONG>> identityOf(const std::string& path) {
  HANDLE h = ::CreateFileW(toWide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
  ::CloseHandle(h);
  if (!ok) return std::nullopt;
  return std::make_pair(info.dwVolumeSerialNumber,
                        (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow);
}

}  // namespace

const std::string* sameFileAmong(const std::string& path, const std::vector<std::string>& files) {
  const auto target = identityOf(path);
  if (!target) return nullptr;
  for (const std::string& file : files) {
    if (identityOf(file) == target) return &file;
  }
  return nullptr;
}

}  // namespace kx
