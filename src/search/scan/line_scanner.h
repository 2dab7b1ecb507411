// How a block of whole lines splits into keywords.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "search/bytes/byte_scan.h"

namespace kx {

// Splits a block of whole lines into keywords: each line without its LF and
// without one CR directly before it. The last line may lack its LF. fn returns
// false to stop. The line ends of a stretch are found first, many at a time.
template <typename Fn>
inline void forEachLine(std::string_view lines, Fn fn) {
  constexpr std::size_t kStretch = 4096;
  std::uint32_t ends[kStretch];
  const char* const base = lines.data();
  const std::size_t n = lines.size();
  std::size_t start = 0;
  for (std::size_t at = 0; at < n; at += kStretch) {
    const std::size_t len = n - at < kStretch ? n - at : kStretch;
    const std::size_t count = findLineEnds(base + at, len, ends);
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t lf = at + ends[k];
      const std::size_t end = (lf > start && base[lf - 1] == '\r') ? lf - 1 : lf;
      if (!fn(std::string_view(base + start, end - start))) return;
      start = lf + 1;
    }
  }
  if (start < n) fn(std::string_view(base + start, n - start));
}

}  // namespace kx
