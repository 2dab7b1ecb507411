// Paths for libraries that open files through the C library's char calls.
#pragma once

#include <string>

namespace kx {

// The form of the existing path utf8 (UTF-8) that fopen and open take. On
// Windows that is the ANSI code page's, through the 8.3 short name when the
// code page cannot hold the path; empty when neither can name it. Elsewhere
// the path itself.
std::string ansiPath(const std::string& utf8);

}  // namespace kx
