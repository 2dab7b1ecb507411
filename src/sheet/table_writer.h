// Tables exported for spreadsheets (a count per root word, for example):
// .csv as UTF-8 with a byte-order mark, so that Excel shows Chinese, and
// .xlsx. A failed export leaves no half file under the chosen name.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace kx {

// Text (UTF-8) or a number.
using TableCell = std::variant<std::string, double>;

struct Table {
  std::vector<std::string> headings;         // the first row, UTF-8; none when empty
  std::vector<std::vector<TableCell>> rows;
};

// Writes table to path as CSV: UTF-8 with a byte-order mark, CR LF after
// every row, a field quoted (its quotes doubled) when it holds a comma, a
// quote, a line end or a space at either end; whole numbers without a
// fraction. Returns false with *error saying why (the reason, not the path,
// in the user's words for a file error); the file at path is then as it was.
bool writeCsvTable(const std::string& path, const Table& table, std::string* error);

// Writes table to path as an .xlsx workbook with one sheet named sheetName
// (headings in bold, the first row frozen), with the same failure rule.
bool writeXlsxTable(const std::string& path, const Table& table, const std::string& sheetName, std::string* error);

}  // namespace kx
