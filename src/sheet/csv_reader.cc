/*
 * Reads one CSV record per call, resuming at pos_ and moving it past the record's line end, while
 * line_ counts line ends, including those inside quoted fields.
 */
#include "sheet/csv_reader.h"

namespace kx {

bool CsvReader::next(std::vector<std::string>& cells, int* line) {
  cells.clear();
  if (pos_ >= text_.size()) return false;
  *line = line_;
  // CR LF is skipped as one line end, so "a\r\nb" gives two records with no empty record between
  // them.
  const auto endOfRecord = [&](std::size_t i) {
    pos_ = i + (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n' ? 2 : 1);
    ++line_;
    return true;
  };
  // An empty line returns true with no cells.
  if (text_[pos_] == '\n' || text_[pos_] == '\r') return endOfRecord(pos_);
  std::string field;
  bool quoted = false;
  for (std::size_t i = pos_; i < text_.size(); ++i) {
    const char c = text_[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text_.size() && text_[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        // A line end inside quotes belongs to the field, CR LF counted once.
        if (c == '\n' || (c == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) ++line_;
        field += c;
      }
    } else if (c == ',') {
      cells.push_back(std::move(field));
      field.clear();
    } else if (c == '\n' || c == '\r') {
      cells.push_back(std::move(field));
      return endOfRecord(i);
    } else if (c == '"' && field.empty() && (i == pos_ || text_[i - 1] == ',')) {
      quoted = true;
    } else {
      field += c;
    }
  }
  // Text ending without a line end still gives its last record, and the next call returns false.
  cells.push_back(std::move(field));
  pos_ = text_.size();
  return true;
}

}  // namespace kx
