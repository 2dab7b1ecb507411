/*
 * Stats path once, then each candidate in order, returning the first whose device and inode match;
 * a candidate that cannot be stat'ed is skipped.
 */
#include <sys/stat.h>

#include "platform/file_identity.h"

namespace kx {

const std::string* sameFileAmong(const std::string& path, const std::vector<std::string>& files) {
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) return nullptr;
  for (const std::string& file : files) {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && st.st_dev == target.st_dev && st.st_ino == target.st_ino) return &file;
  }
  return nullptr;
}

}  // namespace kx
