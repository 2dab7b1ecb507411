// Keyword lists as users bring them: plain text (UTF-8 with or without a
// byte-order mark, UTF-16 with one, or GBK; told apart per file), .csv and
// .xlsx (one column of one sheet). Every list comes out as GBK keywords.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/text_encoding.h"

namespace kx {

enum class ListFormat { Text, Csv, Xlsx };

// The format a file is read in, by its name's ending (.csv, .xlsx, in any
// case); everything else, standard input ("-") included, is Text.
ListFormat listFormatOf(std::string_view path);

struct ListSource {
  std::string path;       // UTF-8; "-" is standard input
  std::string column;     // .csv/.xlsx: a number from 1, or the text of a heading; empty: the first column
  std::string sheet;      // .xlsx: a sheet's name; empty: the first sheet
  std::optional<TextEncoding> encoding;  // Text/.csv: read in this instead of the detected encoding
};

// A line left out because no keyword can be made of it.
struct SkippedLine {
  int line;      // line (Text) or row (.csv/.xlsx) number, from 1
  char32_t bad;  // the first character GBK cannot hold; U+FFFD for bytes that are not text in the list's
                 // encoding; U+0000, U+000D, U+000A for a NUL
                 // or a line end (inside a .csv/.xlsx cell)
};

// What a reading found, for the user to see.
struct ListReport {
  ListFormat format = ListFormat::Text;
  TextEncoding encoding = TextEncoding::Utf8;  // Text/.csv
  std::string sheet;        // .xlsx: the sheet read
  int column = 0;           // .csv/.xlsx: the column read, from 1
  int headerRow = 0;        // .csv/.xlsx: the heading row passed over, 0 for none
  std::int64_t lines = 0;   // lines or rows read, the heading row and those above it excluded
  std::int64_t empty = 0;   // of them, empty (or only spaces)
  std::int64_t trimmed = 0; // of them, keywords whose ends had spaces cut
  std::vector<SkippedLine> unusable;
};

// "path:12: a character GBK cannot hold (U+1F600); line skipped", for messages.
std::string describeSkipped(const std::string& path, const SkippedLine& skipped);

// Reads the list of source, calling visit(keyword, line) for every line or
// cell that makes a keyword (GBK, spaces cut from its ends, not empty), in
// the file's order, repeats included. A .csv/.xlsx heading row is passed
// over: the row holding the column's name when the column is chosen by
// name, else a first row that is text over a column that is numbers below
// it. Returns false with *error saying why when the file cannot be read or
// is not what its name says, the column or sheet included; report (filled
// also on failure, as far as it got) may be null.
bool readList(const ListSource& source, const std::function<void(std::string_view keyword, int line)>& visit,
              ListReport* report, std::string* error);

struct WordList {
  std::vector<std::string> words;  // GBK, in the file's order, distinct
  std::vector<int> lineNumbers;    // where each word stands, from 1
  std::int64_t repeats = 0;        // lines passed over as repeats of an earlier word
  ListReport report;
};

// readList into a list of distinct words; nullopt with *error on failure.
std::optional<WordList> readWordList(const ListSource& source, std::string* error);

// The first rows of a .csv or .xlsx, for choosing the sheet and the column.
struct TablePreview {
  std::vector<std::string> sheets;  // .xlsx: every sheet's name
  std::string sheet;                // .xlsx: the sheet shown
  TextEncoding encoding = TextEncoding::Utf8;  // .csv
  std::vector<std::vector<std::string>> rows;  // UTF-8, as read (not trimmed)
  std::vector<int> rowNumbers;                 // from 1
  int headerRow = -1;  // the index in rows readList passes over as headings when the column is chosen by number, or -1
};

// Reads up to maxRows rows of source's sheet (source.column is not used).
// nullopt with *error when the file cannot be read.
std::optional<TablePreview> previewTable(const ListSource& source, int maxRows, std::string* error);

}  // namespace kx
