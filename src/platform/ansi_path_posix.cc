/*
 * Outside Windows the C library takes the path bytes as they are, so the path is returned
 * unchanged.
 */
#include "platform/ansi_path.h"

namespace kx {

std::string ansiPath(const std::string& utf8) { return utf8; }

}  // namespace kx
