// Whether two paths lead to one file, for refusing to write over a file that
// is being read. Names are compared by what they lead to, not by their text:
// symbolic and hard links, "..", case and 8.3 names all come to the same file.
#pragma once

#include <string>
#include <vector>

namespace kx {

// The first of files that path leads to as well (the same device and inode
// on Linux, the same volume and file index on Windows), links followed; null
// when none does, and when path or the files do not exist.
const std::string* sameFileAmong(const std::string& path, const std::vector<std::string>& files);

}  // namespace kx
