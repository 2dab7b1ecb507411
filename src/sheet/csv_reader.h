// Records of comma-separated text as RFC 4180 writes them (and as Excel
// saves them): fields in double quotes may hold commas, line ends and
// doubled quotes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kx {

class CsvReader {
 public:
  // text (UTF-8 or GBK: the separators are ASCII and never a GBK trail byte)
  // must stay alive while the reader is used.
  explicit CsvReader(std::string_view text) : text_(text) {}

  // Reads the next record into cells (cleared first; an empty line gives no
  // cell) and its first line's number, from 1, into *line. A record ends at
  // LF, CR LF or CR outside quotes; a quote inside an unquoted field is kept,
  // text after a closing quote joins the field, and a quote left open runs to
  // the end of the text. Returns false at the end of the text.
  bool next(std::vector<std::string>& cells, int* line);

 private:
  const std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace kx
