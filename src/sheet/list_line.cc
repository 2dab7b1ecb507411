#include "sheet/list_line.h"

#include "text/gbk_codec.h"

namespace kx {
namespace {

// Whether bytes are whole GBK characters that the code page maps.
bool isGbk(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) continue;
    const int trail = i + 1 < bytes.size() && lead != 0x80 ? static_cast<unsigned char>(bytes[i + 1]) : -1;
    if (gbkCharToUnicode(lead, trail) == U'\uFFFD') return false;
    if (trail >= 0) ++i;
  }
  return true;
}

// Cuts spaces, tabs and A1 A1 (the ideographic space) from both ends of a
// valid GBK text; a trail byte A1 never counts as the start of a space.
std::string_view trimGbk(std::string_view gbk) {
  std::size_t begin = gbk.size(), end = 0;
  for (std::size_t i = 0; i < gbk.size();) {
    const auto b = static_cast<unsigned char>(gbk[i]);
    const bool wide = b >= 0x81 && i + 1 < gbk.size();
    const bool space = b == ' ' || b == '\t' || (b == 0xA1 && wide && static_cast<unsigned char>(gbk[i + 1]) == 0xA1);
    const std::size_t next = i + (wide ? 2 : 1);
    if (!space) {
      if (begin == gbk.size()) begin = i;
      end = next;
    }
    i = next;
  }
  return begin < end ? gbk.substr(begin, end - begin) : std::string_view();
}

}  // namespace

ListLine makeKeyword(std::string_view text, bool gbk, std::string* keyword) {
  ListLine line;
  // A store holds one keyword a line: no line end may hide inside one.
  if (const std::size_t at = text.find_first_of(std::string_view("\0\r\n", 3)); at != std::string_view::npos) {
    line.kind = ListLine::Unusable;
    line.bad = static_cast<unsigned char>(text[at]);
    return line;
  }
  if (gbk) {
    if (!isGbk(text)) {
      line.kind = ListLine::Unusable;
      line.bad = U'\uFFFD';
      return line;
    }
    keyword->assign(text);
  } else {
    auto converted = utf8ToGbk(text, &line.bad);
    if (!converted) {
      line.kind = ListLine::Unusable;
      return line;
    }
    *keyword = std::move(*converted);
  }
  const std::string_view cut = trimGbk(*keyword);
  line.trimmed = cut.size() != keyword->size();
  if (line.trimmed) *keyword = std::string(cut);
  line.kind = keyword->empty() ? ListLine::Empty : ListLine::Keyword;
  return line;
}

}  // namespace kx
