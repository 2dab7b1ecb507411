#include "platform/file_util.h"

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/native_file.h"

namespace kx {

std::string joinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  out += kPathSeparator;
  out += name;
  return out;
}

// Windows takes "/" between folders too.
#ifdef _WIN32
constexpr std::string_view kSeparators = "\\/";
#else
constexpr std::string_view kSeparators = "/";
#endif

std::string_view parentFolder(std::string_view path) {
  std::size_t cut = path.find_last_of(kSeparators);
  return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut);
}

std::string_view fileName(std::string_view path) {
  std::size_t cut = path.find_last_of(kSeparators);
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool readWholeFile(const std::string& path, std::string& out) {
  NativeFile file;
  std::uint64_t size = 0;
  if (!file.open(path, NativeFile::Access::Read) || !file.size(size)) return false;
  std::string data(static_cast<std::size_t>(size), '\0');
  data.resize(file.readAt(0, data.data(), data.size()));
  // A file that grew while being read: take the rest too.
  char block[64 * 1024];
  while (std::size_t got = file.readAt(data.size(), block, sizeof block)) data.append(block, got);
  out = std::move(data);
  return true;
}

bool writeFileExclusive(const std::string& path, std::string_view bytes) {
  // Through a symbolic link to its file: the link stays a link.
  const std::string target = finalLinkTarget(path);
  // Held open by a writer that keeps others out (an open settings file):
  // leave it alone. The guard stays until the new file has the name, so no
  // holder starts writing to the old one in between (a holder checks after
  // locking that the name still leads to what it locked); Windows refuses a
  // rename over an open file, so there it goes first.
  NativeFile guard;
  if (!guard.open(target, NativeFile::Access::ReadWriteHeld)) return false;
  // The new bytes go to a new file beside the target first, so a failed write
  // leaves the old file as it was. Its name is one nobody can have put a file
  // or link at beforehand.
  std::random_device random;
  std::string temp;
  NativeFile out;
  for (int attempt = 0;; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp%ld-%08x", currentProcessId(), static_cast<unsigned>(random()));
    temp = target + suffix;
    if (out.open(temp, NativeFile::Access::CreateNew)) break;
    if (errno != EEXIST || attempt == 16) return false;
  }
  // The file keeps its permissions, and its bytes are on the disk before it takes the name.
  bool ok = out.copyModeOf(target) && out.writeAt(0, bytes.data(), bytes.size()) && out.sync();
  ok = out.close() && ok;
#ifdef _WIN32
  guard.close();
#endif
  if (ok && renameReplacing(temp, target)) {
    const std::size_t cut = target.find_last_of(kSeparators);
    return syncFolder(cut == std::string::npos ? std::string(".") : target.substr(0, cut + 1));
  }
  const int err = errno;
  removeFile(temp);
  errno = err;
  return false;
}

bool makeFolders(const std::string& path) {
  // Why a level above path could not be made, other than for want of the one above it.
  int levelError = 0;
  for (std::size_t at = path.find_first_of("/\\", 1); at != std::string::npos;
       at = path.find_first_of("/\\", at + 1)) {
    if (path[at - 1] != ':' && path[at - 1] != '/' && path[at - 1] != '\\' && !makeFolder(path.substr(0, at)) &&
        errno != ENOENT)
      levelError = errno;
  }
  if (makeFolder(path)) return true;
  // A missing level above says no more than that: say why it is missing.
  if (errno == ENOENT && levelError != 0) errno = levelError;
  return false;
}

}  // namespace kx
