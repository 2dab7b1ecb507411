// The parts of folder_swap.h that are the same on every platform.
#include "platform/folder_swap.h"

#include <filesystem>
#include <system_error>

namespace kx {
namespace {

// Built from UTF-8 bytes as char8_t, so std::filesystem reads them as UTF-8 rather than in the
// platform's narrow encoding, which on Windows need not be UTF-8.
std::filesystem::path pathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

}  // namespace

std::vector<std::string> folderEntries(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ec;
  // Stops at the first error in opening or stepping, returning the names read so far.
  for (std::filesystem::directory_iterator it(pathOf(path), ec), end; !ec && it != end; it.increment(ec)) {
    const std::u8string name = it->path().filename().u8string();
    names.emplace_back(reinterpret_cast<const char*>(name.data()), name.size());
  }
  return names;
}

bool removeTree(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(pathOf(path), ec);
  return !ec && !std::filesystem::exists(pathOf(path), ec);
}

}  // namespace kx
