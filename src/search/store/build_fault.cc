/*
 * Turns a fault into one CLI line: what failed and on which path, then strerror's text when errno
 * is set. A ReadOld fault without errno says the file is not a letter file.
 */
#include "search/store/build_fault.h"

#include <cstring>

namespace kx {

std::string BuildFault::text() const {
  const std::string why = error ? std::string(": ") + std::strerror(error) : std::string();
  switch (kind) {
    case None: return {};
    case Write: return "cannot write " + path + why;
    case ReadOld: return "cannot read " + path + (error ? why : std::string(": not a letter file of this store"));
    case Held:
      return "cannot replace " + path + why + " (its files are open in another program: close Kestrix first)";
    case Stopped: return "stopped; the store was left as it was";
  }
  return {};
}

}  // namespace kx
