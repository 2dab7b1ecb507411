// Rows of a sheet of an .xlsx workbook, with every cell as the text Excel
// shows for it in the General format (numbers that are whole without a
// fraction, shared and inline strings with their rich-text runs joined).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/xml_reader.h"
#include "sheet/zip_archive.h"

namespace kx {

class XlsxReader {
 public:
  // bytes: the whole .xlsx file, alive while the reader is used. Check
  // error() afterwards: empty when the workbook's sheets could be listed.
  explicit XlsxReader(std::string_view bytes);

  const std::string& error() const { return error_; }
  // The sheets' names (UTF-8) in the workbook's order.
  const std::vector<std::string>& sheets() const { return sheetNames_; }

  // Starts reading the sheet named name, or the first one when name is
  // empty. False, with error() saying why, when there is no such sheet or
  // its parts cannot be read.
  bool openSheet(std::string_view name);

  // Reads the next row that has cells into cells (UTF-8, index 0 = column A,
  // gaps empty; cleared first) and its number from 1 into *row. Returns false
  // at the end of the sheet, and then error() says whether it was damaged.
  bool nextRow(std::vector<std::string>& cells, int* row);

 private:
  // Opens a member for a fresh XmlReader; false when it is missing.
  bool openPart(const std::string& path);
  bool readSharedStrings(const std::string& path);
  // Appends the text of the current element's <t> children up to its end,
  // leaving out phonetic runs.
  bool readRichText(std::string& out);
  bool readCell(std::vector<std::string>& cells, int* column);

  ZipArchive zip_;
  std::unique_ptr<XmlReader> xml_;
  std::string error_;
  std::vector<std::string> sheetNames_;
  std::vector<std::string> sheetPaths_;
  std::string sharedStringsPath_;
  std::vector<std::string> sharedStrings_;
  bool sharedStringsRead_ = false;
  int lastRow_ = 0;
};

}  // namespace kx
