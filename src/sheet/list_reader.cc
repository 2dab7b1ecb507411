/*
 * Reads a keyword list from plain text, .csv or .xlsx and passes each line or cell that makes a
 * GBK keyword to a visitor, while tallying a ListReport. readList chooses the path by the file
 * name. readTextList splits the normalized bytes on LF. readTableList reads through a RowSource
 * (CsvRows or XlsxRows) made by openRows, buffers up to 20 rows to settle the column and any
 * heading row, then feeds every row after it. takeLine is where all counting happens; readWordList
 * drops repeats, and previewTable reads the first rows with the same heading test.
 */
#include "sheet/list_reader.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <unordered_set>

#include "platform/file_util.h"
#include "sheet/csv_reader.h"
#include "sheet/list_line.h"
#include "sheet/xlsx_reader.h"
#include "text/gbk_codec.h"

namespace kx {
namespace {

// How far down a sheet a heading row is looked for.
constexpr int kHeadingSearchRows = 20;

// Reads the whole file, or standard input for "-", into out; when opening fails, the message is
// built from errno. Standard input is never closed here.
bool readAll(const std::string& path, std::string& out, std::string* error) {
  std::FILE* f = path == "-" ? stdin : openStdioFile(path, "rb");
  if (!f) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  // Lists run to hundreds of megabytes: one allocation of the file's size.
  if (f != stdin && std::fseek(f, 0, SEEK_END) == 0) {
    // ftell returns -1 on failure and 0 for an empty file; neither reserves anything. The rewind
    // puts the read loop back at byte 0 after the seek to the end.
    const long size = std::ftell(f);
    if (size > 0) out.reserve(static_cast<std::size_t>(size));
    std::rewind(f);
  }
  char buf[1 << 16];
  // Reads in 64 KiB chunks until fread returns 0, which happens both at the end and on an error;
  // ferror then tells the two apart.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  const bool ok = !std::ferror(f);
  if (f != stdin) std::fclose(f);
  if (!ok) *error = path + ": read error";
  return ok;
}

// Rows of a .csv or .xlsx file, one at a time.
class RowSource {
 public:
  virtual ~RowSource() = default;
  // The next row's cells (UTF-8, or GBK when gbk()) and number; false at the end.
  virtual bool next(std::vector<std::string>& cells, int* row) = 0;
  // The default is UTF-8 because .xlsx cells come out of XlsxReader as UTF-8; only CsvRows can
  // report GBK.
  virtual bool gbk() const { return false; }
  // Empty unless reading failed.
  virtual std::string error() const { return {}; }
};

class CsvRows : public RowSource {
 public:
  // reader_ is built from the member text_, which already holds the bytes because members
  // initialize in declaration order; the parameter has been moved from by then.
  CsvRows(std::string text, bool gbk) : text_(std::move(text)), reader_(text_), gbk_(gbk) {}
  bool next(std::vector<std::string>& cells, int* row) override { return reader_.next(cells, row); }
  bool gbk() const override { return gbk_; }

 private:
  const std::string text_;
  CsvReader reader_;
  const bool gbk_;
};

class XlsxRows : public RowSource {
 public:
  // As in CsvRows: bytes_ is declared before reader_, so reader_ is built over the stored bytes.
  explicit XlsxRows(std::string bytes) : bytes_(std::move(bytes)), reader_(bytes_) {}
  XlsxReader& reader() { return reader_; }
  bool next(std::vector<std::string>& cells, int* row) override { return reader_.nextRow(cells, row); }
  std::string error() const override { return reader_.error(); }

 private:
  const std::string bytes_;
  XlsxReader reader_;
};

// Opens path as rows; fills the format's part of *report.
std::unique_ptr<RowSource> openRows(const ListSource& source, ListReport* report, std::vector<std::string>* sheets,
                                    std::string* error) {
  std::string bytes;
  if (!readAll(source.path, bytes, error)) return nullptr;
  // The format is set here as well because previewTable calls openRows without going through
  // readList.
  report->format = listFormatOf(source.path);
  if (report->format == ListFormat::Csv) {
    // An encoding given in source wins; detection runs only when none is given. normalizeText then
    // leaves UTF-8 without a byte-order mark, or GBK bytes as they are.
    report->encoding = source.encoding.value_or(detectEncoding(bytes));
    normalizeText(bytes, report->encoding);
    return std::make_unique<CsvRows>(std::move(bytes), report->encoding == TextEncoding::Gbk);
  }
  auto rows = std::make_unique<XlsxRows>(std::move(bytes));
  XlsxReader& reader = rows->reader();
  // Sheet names are handed out before the checks, so a preview gets them even when the chosen
  // sheet then fails to open.
  if (sheets) *sheets = reader.sheets();
  // A failure in the constructor (not a zip, no workbook, no sheet) is checked first; openSheet
  // with an empty name opens the first sheet.
  if (!reader.error().empty() || !reader.openSheet(source.sheet)) {
    *error = source.path + ": " + reader.error();
    return nullptr;
  }
  // front() has an element here: openSheet cannot succeed when the workbook has no sheet names.
  report->sheet = source.sheet.empty() ? reader.sheets().front() : source.sheet;
  return rows;
}

std::string toUtf8(const std::string& cell, bool gbk) { return gbk ? gbkToUtf8(cell) : cell; }

// Cuts only ASCII spaces and tabs; ideographic spaces stay, unlike in makeKeyword.
std::string_view trimmedAscii(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A count or a share as a table of keyword data shows it: 1234, 1,234, -5, 12.5%.
bool isNumber(std::string_view cell) {
  // Commas are dropped wherever they stand, so " 1,234 " becomes "1234" and passes, and so does
  // "1,2,3". "12.5%" is tested as "12.5". A blank cell gives no digits and fails.
  cell = trimmedAscii(cell);
  if (cell.ends_with('%')) cell.remove_suffix(1);
  std::string digits;
  for (char c : cell)
    if (c != ',') digits += c;
  double value;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return !digits.empty() && ec == std::errc() && end == digits.data() + digits.size();
}

// Whether the first of rows is headings: text over a column that holds only
// numbers below it.
bool firstRowIsHeadings(const std::deque<std::vector<std::string>>& rows) {
  // With a single row there is nothing below to compare, so it never counts as headings.
  if (rows.size() < 2) return false;
  for (std::size_t c = 0; c < rows[0].size(); ++c) {
    // Only a first-row cell that holds text can be a heading; blank or numeric first-row cells are
    // passed over.
    if (trimmedAscii(rows[0][c]).empty() || isNumber(rows[0][c])) continue;
    bool numbers = false, other = false;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      if (c >= rows[r].size() || trimmedAscii(rows[r][c]).empty()) continue;
      (isNumber(rows[r][c]) ? numbers : other) = true;
    }
    // One column is enough. For rows {"keyword","count"}, {"apple","12"}, {"pear","3"}, column 0
    // has text below (other), but column 1 has only numbers below, so the result is true.
    if (numbers && !other) return true;
  }
  return false;
}

// Hands one line or cell on as a keyword, or counts why it is none.
void takeLine(std::string_view text, bool gbk, int line, std::string& scratch, ListReport& report,
              const std::function<void(std::string_view, int)>& visit) {
  // lines counts every line that reaches here, including empty and unusable ones.
  ++report.lines;
  std::string_view keyword;
  const ListLine made = makeKeyword(text, gbk, scratch, &keyword);
  switch (made.kind) {
    case ListLine::Keyword:
      // The bool adds 0 or 1.
      report.trimmed += made.trimmed;
      visit(keyword, line);
      break;
    case ListLine::Empty:
      ++report.empty;
      break;
    case ListLine::Unusable:
      report.unusable.push_back({line, made.bad});
      break;
  }
}

bool readTextList(const ListSource& source, const std::function<void(std::string_view, int)>& visit,
                  ListReport& report, std::string* error) {
  std::string bytes;
  if (!readAll(source.path, bytes, error)) return false;
  report.encoding = source.encoding.value_or(detectEncoding(bytes));
  normalizeText(bytes, report.encoding);
  const bool gbk = report.encoding == TextEncoding::Gbk;
  std::string scratch;
  std::string_view rest(bytes);
  for (int number = 1; !rest.empty(); ++number) {
    const std::size_t lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf);
    // npos means the last line has no LF, so all that remains is consumed.
    rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    // Only a CR just before the LF is a line end; a CR anywhere else stays in the line and makes
    // it Unusable.
    if (line.ends_with('\r')) line.remove_suffix(1);
    takeLine(line, gbk, number, scratch, report, visit);
  }
  return true;
}

bool readTableList(const ListSource& source, const std::function<void(std::string_view, int)>& visit,
                   ListReport& report, std::string* error) {
  auto rows = openRows(source, &report, nullptr, error);
  if (!rows) return false;
  const bool gbk = rows->gbk();
  std::deque<std::vector<std::string>> head;
  std::deque<int> headNumbers;
  std::vector<std::string> cells;
  int number = 0;
  // Up to kHeadingSearchRows rows are buffered. They are not lost: the rows after the heading are
  // fed later from head.
  while (head.size() < kHeadingSearchRows && rows->next(cells, &number)) {
    // Copied, because next() reuses cells for the following row.
    head.push_back(cells);
    headNumbers.push_back(number);
  }

  // The column: a number, a heading's text, or the first.
  std::size_t column = 0;
  const std::string_view wanted = source.column;
  int columnNumber = 0;
  const auto [end, ec] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), columnNumber);
  std::size_t skip = 0;  // rows of head passed over
  // An empty column or a whole number selects a column by position ("2" selects index 1). Anything
  // else, such as "B" or "2x", is taken as heading text.
  if (wanted.empty() || (ec == std::errc() && end == wanted.data() + wanted.size())) {
    // from_chars accepts a minus sign, so "-1" and "0" both end up here.
    if (!wanted.empty() && columnNumber < 1) {
      *error = "column numbers start at 1, not " + std::string(wanted);
      return false;
    }
    column = wanted.empty() ? 0 : static_cast<std::size_t>(columnNumber - 1);
    std::size_t widest = 0;
    for (const auto& row : head) widest = std::max(widest, row.size());
    // The width is the widest of the buffered rows; an empty table skips this check.
    if (!head.empty() && column >= widest) {
      *error = source.path + ": the table has " + std::to_string(widest) + " columns, not " + std::string(wanted);
      return false;
    }
    // With a numbered column, only the first buffered row can be a heading row.
    skip = firstRowIsHeadings(head) ? 1 : 0;
  } else {
    // Scans the rows from the top for the first one that has a cell whose trimmed text equals
    // wanted exactly; the rows above that one are passed over too.
    for (; skip < head.size(); ++skip) {
      const auto& row = head[skip];
      // Compared in UTF-8 because wanted is UTF-8, while the cells of a GBK .csv are GBK.
      for (column = 0; column < row.size() && trimmedAscii(toUtf8(row[column], gbk)) != wanted; ++column) {
      }
      if (column < row.size()) break;
    }
    if (skip == head.size()) {
      *error = source.path + ": no column is headed \"" + std::string(wanted) + "\" in the first " +
               std::to_string(kHeadingSearchRows) + " rows";
      return false;
    }
    // skip then also covers the heading row itself, so reading starts below it.
    ++skip;
  }
  report.column = static_cast<int>(column) + 1;
  // The file's own number of the heading row. For example, if head holds rows 2, 5 and 7 and the
  // heading is found in row 7, skip becomes 3 and headerRow is 7.
  report.headerRow = skip > 0 ? headNumbers[skip - 1] : 0;

  std::string scratch;
  // A row too short to reach the column is handed on as an empty view and counted as Empty.
  const auto take = [&](const std::vector<std::string>& row, int line) {
    takeLine(column < row.size() ? std::string_view(row[column]) : std::string_view(), gbk, line, scratch, report,
             visit);
  };
  // The buffered rows below the heading go first and the rest of the file follows, keeping file
  // order.
  for (std::size_t i = skip; i < head.size(); ++i) take(head[i], headNumbers[i]);
  while (rows->next(cells, &number)) take(cells, number);
  // next() returns false both at the end and on damage, so the error is checked after the loop.
  if (const std::string failure = rows->error(); !failure.empty()) {
    *error = source.path + ": " + failure;
    return false;
  }
  return true;
}

}  // namespace

ListFormat listFormatOf(std::string_view path) {
  const auto endsWith = [&](std::string_view ending) {
    if (path.size() < ending.size()) return false;
    const std::string_view tail = path.substr(path.size() - ending.size());
    for (std::size_t i = 0; i < tail.size(); ++i)
      if ((tail[i] | 0x20) != ending[i]) return false;
    return true;
  };
  if (endsWith(".csv")) return ListFormat::Csv;
  if (endsWith(".xlsx")) return ListFormat::Xlsx;
  return ListFormat::Text;
}

std::string describeSkipped(const std::string& path, const SkippedLine& skipped) {
  char what[96];
  // The bad values match the ones makeKeyword sets; the 96-byte buffer holds the longest of these
  // messages.
  if (skipped.bad == U'\uFFFD') {
    std::snprintf(what, sizeof what, "bytes that are not text in the list's encoding");
  } else if (skipped.bad == U'\0') {
    std::snprintf(what, sizeof what, "a NUL byte (not a text file?)");
  } else if (skipped.bad == U'\r' || skipped.bad == U'\n') {
    std::snprintf(what, sizeof what, "a line end inside the cell");
  } else {
    // %04X pads to at least four digits; U+1F600 prints as 1F600.
    std::snprintf(what, sizeof what, "a character GBK cannot hold (U+%04X)", static_cast<unsigned>(skipped.bad));
  }
  return path + ":" + std::to_string(skipped.line) + ": " + what + "; line skipped";
}

bool readList(const ListSource& source, const std::function<void(std::string_view, int)>& visit, ListReport* report,
              std::string* error) {
  ListReport local;
  // local takes the counts when the caller passes no report. The reset makes a reused report start
  // from zero.
  ListReport& r = report ? *report : local;
  r = ListReport{};
  // Set before reading, so the format is filled in even when the reading then fails.
  r.format = listFormatOf(source.path);
  return r.format == ListFormat::Text ? readTextList(source, visit, r, error)
                                      : readTableList(source, visit, r, error);
}

std::optional<WordList> readWordList(const ListSource& source, std::string* error) {
  WordList list;
  std::unordered_set<std::string> seen;
  const bool ok = readList(
      source,
      [&](std::string_view keyword, int line) {
        // The second member of emplace's result is false for a keyword already seen; only the
        // first occurrence and its line are kept.
        if (!seen.emplace(keyword).second) {
          ++list.repeats;
          return;
        }
        list.words.emplace_back(keyword);
        list.lineNumbers.push_back(line);
      },
      &list.report, error);
  if (!ok) return std::nullopt;
  return list;
}

std::optional<TablePreview> previewTable(const ListSource& source, int maxRows, std::string* error) {
  TablePreview preview;
  ListReport report;
  auto rows = openRows(source, &report, &preview.sheets, error);
  if (!rows) return std::nullopt;
  preview.sheet = report.sheet;
  preview.encoding = report.encoding;
  std::deque<std::vector<std::string>> head;
  std::vector<std::string> cells;
  // Stops after maxRows rows or at the end; a maxRows of 0 or less reads no rows.
  for (int number = 0; static_cast<int>(preview.rows.size()) < maxRows && rows->next(cells, &number);) {
    // The cells are copied before conversion to UTF-8, so the heading test sees what readTableList
    // sees.
    if (head.size() < kHeadingSearchRows) head.push_back(cells);
    for (std::string& cell : cells) cell = toUtf8(cell, rows->gbk());
    preview.rows.push_back(cells);
    preview.rowNumbers.push_back(number);
  }
  if (const std::string failure = rows->error(); !failure.empty()) {
    *error = source.path + ": " + failure;
    return std::nullopt;
  }
  // Index 0 of rows is the row readList passes over when the column is chosen by number.
  if (!preview.rows.empty() && firstRowIsHeadings(head)) preview.headerRow = 0;
  return preview;
}

}  // namespace kx
