#include "sheet/list_line.h"

#include "text/gbk_codec.h"

namespace kx {
namespace {

bool isAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

ListLine makeKeyword(std::string_view text, bool gbk, std::string& scratch, std::string_view* keyword) {
  ListLine line;
  if (!gbk && !isAscii(text)) {
    auto converted = utf8ToGbk(text, &line.bad);
    if (!converted) {
      line.kind = ListLine::Unusable;
      return line;
    }
    scratch = std::move(*converted);
    text = scratch;
  }
  // One walk over the GBK characters checks them and finds the first and
  // the last that is not a space; an A1 trail byte never starts a space.
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t begin = n, end = 0;
  for (std::size_t i = 0; i < n;) {
    const unsigned char b = p[i];
    std::size_t width = 1;
    bool space = false;
    if (b < 0x80) {
      // A store holds one keyword a line: no line end may hide inside one.
      if (b == 0 || b == '\r' || b == '\n') {
        line.kind = ListLine::Unusable;
        line.bad = b;
        return line;
      }
      space = b == ' ' || b == '\t';
    } else if (b != 0x80) {
      if (i + 1 >= n || gbkCharToUnicode(b, p[i + 1]) == U'\uFFFD') {
        line.kind = ListLine::Unusable;
        line.bad = U'\uFFFD';
        return line;
      }
      space = b == 0xA1 && p[i + 1] == 0xA1;
      width = 2;
    }
    if (!space) {
      if (begin == n) begin = i;
      end = i + width;
    }
    i += width;
  }
  if (begin >= end) return line;
  *keyword = text.substr(begin, end - begin);
  line.kind = ListLine::Keyword;
  line.trimmed = keyword->size() != n;
  return line;
}

}  // namespace kx
