/*
 * Forwards each search to the shared unanchored findSubstring byte scan.
 */
#include "search/bytes/substring_search.h"

#include "search/bytes/byte_scan.h"

namespace kx {

const char* SubstringSearcher::find(const char* begin, const char* end) const {
  return findSubstring(begin, end, needle_);
}

}  // namespace kx
