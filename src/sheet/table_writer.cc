/*
 * Writes a Table as a .csv built in memory, or as an .xlsx built by libxlsxwriter inside a
 * PrivateFolder and then read back. Both end by handing the finished bytes to writeBytes for the
 * destination. appendCsvField applies the CSV quoting, and numbers are written through numberText.
 */
#include "sheet/table_writer.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "platform/ansi_path.h"
#include "platform/error_reason.h"
#include "platform/file_util.h"
#include "sheet/number_text.h"

namespace kx {
namespace {

// For example, He said "hi" is written as "He said ""hi""": each quote is doubled inside the outer
// quotes.
void appendCsvField(std::string_view text, std::string& out) {
  const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

bool writeBytes(const std::string& path, std::string_view bytes, std::string* error) {
  if (writeFileExclusive(path, bytes)) return true;
  *error = errorReason(errno);
  return false;
}

// A folder of this process's own under the system's temporary folder,
// removed with the object; libxlsxwriter builds the workbook there.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path(ec);
    std::random_device random;
    // Up to 20 names made from two random numbers. create_directory returns false for a name that
    // already exists, so another name is tried; an error stored in ec ends the loop and leaves
    // path_ empty.
    for (int attempt = 0; attempt < 20 && !ec && path_.empty(); ++attempt) {
      auto p = base / ("kestrix-table-" + std::to_string(random()) + std::to_string(random()));
      if (std::filesystem::create_directory(p, ec)) path_ = p;
    }
  }
  ~PrivateFolder() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // The folder's path in UTF-8 (path::string() would give the ANSI code page on Windows).
  std::string utf8() const {
    // u8string holds char8_t; its bytes are copied into a std::string unchanged.
    const std::u8string text = path_.u8string();
    return std::string(text.begin(), text.end());
  }

 private:
  std::filesystem::path path_;
};

}  // namespace

bool writeCsvTable(const std::string& path, const Table& table, std::string* error) {
  std::string out = "\xEF\xBB\xBF";
  // Each field is followed by a comma, and endRow turns the last one into CR and then appends LF:
  // "a,b," becomes "a,b\r\n".
  const auto endRow = [&] {
    out.back() = '\r';
    out += '\n';
  };
  if (!table.headings.empty()) {
    for (const std::string& heading : table.headings) {
      appendCsvField(heading, out);
      out += ',';
    }
    endRow();
  }
  for (const auto& row : table.rows) {
    for (const TableCell& cell : row) {
      if (const auto* text = std::get_if<std::string>(&cell)) {
        appendCsvField(*text, out);
      } else {
        out += numberText(std::get<double>(cell));
      }
      out += ',';
    }
    // An empty row gets a comma for endRow to overwrite, so it is written as an empty line.
    if (row.empty()) out += ',';
    endRow();
  }
  return writeBytes(path, out, error);
}

bool writeXlsxTable(const std::string& path, const Table& table, const std::string& sheetName, std::string* error) {
  const PrivateFolder folder;
  // An empty path means no folder could be made.
  if (folder.utf8().empty()) {
    *error = "no temporary folder could be made for the workbook";
    return false;
  }
  // libxlsxwriter opens its files through the C library, which on Windows
  // takes the ANSI code page, not UTF-8.
  std::string tmpdir = ansiPath(folder.utf8());
  if (tmpdir.empty()) {
    *error = "the temporary folder has a name the workbook writer cannot open";
    return false;
  }
  const std::string building = tmpdir + kPathSeparator + "table.xlsx";
  lxw_workbook_options options{};
  // The library keeps a pointer into tmpdir, which lives until the function returns.
  options.tmpdir = tmpdir.data();
  lxw_workbook* book = workbook_new_opt(building.c_str(), &options);
  if (!book) {
    *error = "the workbook could not be started";
    return false;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.c_str());
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_row_t r = 0;
  // When the sheet name is refused, sheet is null; the writes are skipped, but the workbook is
  // still closed and the failure reported afterwards.
  if (sheet && !table.headings.empty()) {
    for (std::size_t c = 0; c < table.headings.size(); ++c)
      worksheet_write_string(sheet, r, static_cast<lxw_col_t>(c), table.headings[c].c_str(), bold);
    worksheet_freeze_panes(sheet, 1, 0);
    ++r;
  }
  for (std::size_t i = 0; sheet && i < table.rows.size(); ++i, ++r) {
    for (std::size_t c = 0; c < table.rows[i].size(); ++c) {
      const TableCell& cell = table.rows[i][c];
      if (const auto* text = std::get_if<std::string>(&cell)) {
        worksheet_write_string(sheet, r, static_cast<lxw_col_t>(c), text->c_str(), nullptr);
      } else {
        worksheet_write_number(sheet, r, static_cast<lxw_col_t>(c), std::get<double>(cell), nullptr);
      }
    }
  }
  // The close happens before any check so that book is always released.
  const lxw_error closed = workbook_close(book);
  if (!sheet || closed != LXW_NO_ERROR) {
    *error = std::string("the workbook could not be written: ") +
             (sheet ? lxw_strerror(closed) : "the sheet name is not allowed");
    return false;
  }
  std::string bytes;
  // Read back through the UTF-8 path, with the same folder and file name that the ANSI path gave
  // the library.
  if (!readWholeFile(joinPath(folder.utf8(), "table.xlsx"), bytes)) {
    *error = "the workbook could not be read back from the temporary folder";
    return false;
  }
  return writeBytes(path, bytes, error);
}

}  // namespace kx
