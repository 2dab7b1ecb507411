/*
 * Detects a list's encoding from a byte-order mark or from UTF-8 validity, and brings text into
 * BOM-less UTF-8 while leaving GBK bytes as they are. detectEncoding's result is meant for
 * normalizeText, which uses utf16ToUtf8 for both UTF-16 byte orders. isValidUtf8 is the test that
 * tells UTF-8 from GBK.
 */
#include "sheet/text_encoding.h"

#include <cstdint>
#include <cstring>

#include "text/gbk_codec.h"

namespace kx {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  // Two bytes of UTF-16 give at most three bytes of UTF-8.
  out.reserve(bytes.size() * 3 / 2);
  const auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(bigEndian ? a << 8 | b : b << 8 | a);
  };
  // An odd last byte is left out of the loop and becomes U+FFFD afterwards.
  const std::size_t n = bytes.size() & ~std::size_t{1};
  for (std::size_t i = 0; i < n; i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A high surrogate followed by a low one combines: D83D DE00 gives 0x10000 + (0x3D << 10) +
      // 0x200 = 0x1F600. A lone low surrogate or an unpaired high one becomes U+FFFD.
      const char32_t low = i + 2 < n ? unit(i + 2) : 0;
      if (cp <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        cp = U'\uFFFD';
      }
    }
    appendUtf8(cp, out);
  }
  if (n != bytes.size()) appendUtf8(U'\uFFFD', out);
  return out;
}

}  // namespace

const char* encodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Utf8Bom: return "UTF-8 (BOM)";
    case TextEncoding::Utf16Le: return "UTF-16 LE";
    case TextEncoding::Utf16Be: return "UTF-16 BE";
    case TextEncoding::Gbk: return "GBK";
  }
  return "?";
}

bool isValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n;) {
    // Runs of ASCII go eight bytes at a time.
    while (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      // Any byte with its top bit set ends the fast skip, and the byte-by-byte path takes over.
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= n) break;
    const unsigned char b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    int extra;
    // The limits reject overlong forms (E0 80..9F, F0 80..8F), surrogates (ED A0..BF) and code
    // points above U+10FFFF (F4 90 and up). Lead bytes C0, C1 and F5 and above fail below.
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    // The sequence's last byte, at i + extra, must lie before n.
    if (i + static_cast<std::size_t>(extra) >= n) return false;
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (int k = 2; k <= extra; ++k)
      if ((p[i + static_cast<std::size_t>(k)] & 0xC0) != 0x80) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

TextEncoding detectEncoding(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) return TextEncoding::Utf8Bom;
  if (bytes.starts_with(kUtf16LeBom)) return TextEncoding::Utf16Le;
  if (bytes.starts_with(kUtf16BeBom)) return TextEncoding::Utf16Be;
  // Without a mark, anything that is not valid UTF-8 is taken as GBK; empty input counts as UTF-8.
  return isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Gbk;
}

void normalizeText(std::string& bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
      // A plain Utf8 request also strips a mark, since a file that has one can be read with an
      // encoding given explicitly.
      if (std::string_view(bytes).starts_with(kUtf8Bom)) bytes.erase(0, kUtf8Bom.size());
      break;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
      // The mark of the chosen byte order is skipped only when it is present.
      const std::size_t skip = std::string_view(bytes).starts_with(encoding == TextEncoding::Utf16Le ? kUtf16LeBom
                                                                                                     : kUtf16BeBom)
                                   ? 2
                                   : 0;
      bytes = utf16ToUtf8(std::string_view(bytes).substr(skip), encoding == TextEncoding::Utf16Be);
      break;
    }
    case TextEncoding::Gbk:
      break;
  }
}

}  // namespace kx
