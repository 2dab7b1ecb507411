/*
 * Upper-cases UTF-8 text one code point at a time with kRuns, ranges in the Basic Multilingual
 * Plane where every stride-th code point from first is shifted by delta. upperCaseName decodes
 * each sequence, maps it with simpleUpper and encodes it again; a byte that does not start a
 * complete sequence is copied unchanged.
 */
#include "text/upper_case.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace kx {
namespace {

struct Run {
  char16_t first, last;
  std::uint8_t stride;
  std::int32_t delta;
};

constexpr Run kRuns[] = {
#include "text/upper_table.inc"
};

void appendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t simpleUpper(char32_t cp) {
  if (cp > 0xFFFF) return cp;
  // lower_bound finds the first run whose last is at or above cp, so kRuns must be ordered by
  // last.
  const Run* run = std::lower_bound(std::begin(kRuns), std::end(kRuns), cp,
                                    [](const Run& r, char32_t c) { return r.last < c; });
  // Within a run of stride 2, first, first + 2 and so on change while the points between stay.
  if (run == std::end(kRuns) || cp < run->first || (cp - run->first) % run->stride) return cp;
  return static_cast<char32_t>(static_cast<std::int32_t>(cp) + run->delta);
}

std::string upperCaseName(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char b = p[i];
    // 4 marks a byte that cannot start a sequence, so it is copied as is.
    const std::size_t extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : 4;
    char32_t cp = extra ? b & (0x3F >> extra) : b;
    bool wellFormed = extra < 4 && i + extra < utf8.size();
    for (std::size_t k = 1; wellFormed && k <= extra; ++k) {
      wellFormed = (p[i + k] & 0xC0) == 0x80;
      cp = cp << 6 | (p[i + k] & 0x3F);
    }
    if (!wellFormed) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    appendUtf8(simpleUpper(cp), out);
    i += extra + 1;
  }
  return out;
}

}  // namespace kx
