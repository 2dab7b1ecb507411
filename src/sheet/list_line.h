// One line of a list (or one cell of a table) made into a keyword.
#pragma once

#include <string>
#include <string_view>

namespace kx {

struct ListLine {
  enum Kind { Keyword, Empty, Unusable };
  Kind kind = Empty;
  bool trimmed = false;  // spaces were cut from its ends
  char32_t bad = 0;      // Unusable: the first character GBK cannot hold; U+FFFD for bytes that are not
                         // text in the list's encoding; U+0000, U+000D, U+000A for a NUL or a line end
                         // (inside a .csv/.xlsx cell)
};

// Makes text (UTF-8, or GBK when gbk is true) into a GBK keyword, viewed by
// *keyword in text or in scratch (which must outlive that view): ASCII
// spaces, tabs and ideographic spaces (U+3000) are cut from both ends, inner
// ones stay. A line that is empty after the cut is Empty; one GBK cannot
// hold, or holding a NUL or a line end, is Unusable.
ListLine makeKeyword(std::string_view text, bool gbk, std::string& scratch, std::string_view* keyword);

}  // namespace kx
