/*
 * Reads cell text out of an .xlsx zip archive. The constructor follows the package relationships
 * to the workbook part, maps relationship ids to parts, and records the name and part of each
 * sheet. openSheet reads the shared strings once and opens a sheet part; nextRow then walks its
 * rows and fills each row's cells with readCell. Each openPart replaces xml_, so one part is
 * parsed at a time and the calls must come in this order. error_ holds the latest failure.
 */
#include "sheet/xlsx_reader.h"

#include <charconv>
#include <map>

#include "sheet/number_text.h"
#include "text/gbk_codec.h"

namespace kx {
namespace {

constexpr int kMaxColumns = 16384;  // Excel's last column, XFD

// A relationship target resolved against the folder of the part that names it.
std::string resolvePart(std::string_view folder, std::string_view target) {
  std::vector<std::string_view> parts;
  if (!target.starts_with('/')) {
    // The folder is split into pieces first, so ".." pieces in the target can pop them.
    for (std::size_t at; !folder.empty(); folder.remove_prefix(at == std::string_view::npos ? folder.size() : at + 1)) {
      at = folder.find('/');
      // at == 0 comes from a doubled or leading slash and adds no empty piece.
      if (at != 0) parts.push_back(folder.substr(0, at));
    }
  }
  // Example: folder "xl" and target "worksheets/sheet1.xml" give "xl/worksheets/sheet1.xml";
  // "/xl/a.xml" ignores the folder; "../b.xml" from "xl" gives "b.xml".
  for (std::size_t at; !target.empty(); target.remove_prefix(at == std::string_view::npos ? target.size() : at + 1)) {
    at = target.find('/');
    const std::string_view piece = target.substr(0, at);
    if (piece == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts.push_back(piece);
    }
  }
  std::string path;
  for (std::string_view piece : parts) {
    if (!path.empty()) path += '/';
    path += piece;
  }
  return path;
}

std::string_view folderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// The relationships file of a part: folder/_rels/name.rels.
std::string relsOf(std::string_view part) {
  const std::string_view folder = folderOf(part);
  // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; "a.xml" gives "_rels/a.xml.rels".
  const std::string_view name = part.substr(folder.empty() ? 0 : folder.size() + 1);
  return (folder.empty() ? std::string() : std::string(folder) + "/") + "_rels/" + std::string(name) + ".rels";
}

// Undoes the _xHHHH_ escapes spreadsheet strings use for control characters.
std::string unescapeOoxml(std::string text) {
  std::size_t at = text.find("_x");
  if (at == std::string::npos) return text;
  std::string out;
  std::size_t from = 0;
  for (; at != std::string::npos; at = text.find("_x", at + 1)) {
    unsigned value = 0;
    // An escape needs seven characters, "_x", four hex digits and "_"; at < from skips a match
    // inside an escape already decoded. Example: "a_x000D_b" becomes "a", U+000D, "b".
    if (at < from || at + 7 > text.size() || text[at + 6] != '_') continue;
    const auto [end, ec] = std::from_chars(text.data() + at + 2, text.data() + at + 6, value, 16);
    if (ec != std::errc() || end != text.data() + at + 6) continue;
    out.append(text, from, at - from);
    appendUtf8(value, out);
    from = at + 7;
  }
  out.append(text, from);
  return out;
}

// "B12" -> 1 (column B from 0); -1 when ref names no column.
int columnOf(std::string_view ref) {
  int column = 0;
  std::size_t i = 0;
  for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) {
    // Bijective base 26: "AB" gives 1 * 26 + 2 = 28, which is column 27 from 0. Reading stops at
    // the first character that is not a capital, so "B12" reads only B.
    column = column * 26 + (ref[i] - 'A' + 1);
    if (column > kMaxColumns) return -1;
  }
  return i == 0 ? -1 : column - 1;
}

}  // namespace

XlsxReader::XlsxReader(std::string_view bytes) : zip_(bytes) {
  if (!zip_.ok()) {
    error_ = "not an .xlsx workbook (not a zip archive)";
    return;
  }
  // The package's relationships name the workbook part.
  std::string workbook = "xl/workbook.xml";
  // Without package relationships, the default part xl/workbook.xml is tried.
  if (openPart("_rels/.rels")) {
    for (XmlReader::Token t; (t = xml_->next()) != XmlReader::End && t != XmlReader::Error;) {
      if (t == XmlReader::StartElement && xml_->name() == "Relationship" &&
          xml_->attribute("Type").ends_with("/officeDocument"))
        workbook = resolvePart("", xml_->attribute("Target"));
    }
  }
  std::map<std::string, std::string> targets;  // relationship id -> part
  if (openPart(relsOf(workbook))) {
    for (XmlReader::Token t; (t = xml_->next()) != XmlReader::End && t != XmlReader::Error;) {
      if (t != XmlReader::StartElement || xml_->name() != "Relationship") continue;
      const std::string part = resolvePart(folderOf(workbook), xml_->attribute("Target"));
      // Every relationship is mapped by Id; the shared-strings part is also remembered by its
      // type.
      if (xml_->attribute("Type").ends_with("/sharedStrings")) sharedStringsPath_ = part;
      targets[xml_->attribute("Id")] = part;
    }
  }
  if (!openPart(workbook)) {
    error_ = "not an .xlsx workbook (no " + workbook + ")";
    return;
  }
  for (XmlReader::Token t; (t = xml_->next()) != XmlReader::End && t != XmlReader::Error;) {
    if (t != XmlReader::StartElement || xml_->name() != "sheet") continue;
    const auto target = targets.find(xml_->attribute("id"));
    // A sheet whose id has no mapped part is left out of both lists, which keeps them the same
    // length.
    if (target == targets.end()) continue;
    sheetNames_.push_back(xml_->attribute("name"));
    sheetPaths_.push_back(target->second);
  }
  // Set only when no sheet was found; XML that stops with an error just ends the scan.
  if (sheetNames_.empty()) error_ = "the workbook has no sheet";
}

bool XlsxReader::openPart(const std::string& path) {
  if (!zip_.open(path)) return false;
  // The callback pulls bytes from whatever entry zip_ has open, which is why each openPart builds
  // a new reader.
  xml_ = std::make_unique<XmlReader>([this](char* buf, std::size_t capacity) { return zip_.read(buf, capacity); });
  return true;
}

bool XlsxReader::readRichText(std::string& out) {
  // Called after an element's start was read, so an end at depth 0 closes that element. Text
  // inside rPh (phonetic runs) is left out; only t elements are kept.
  int depth = 0, phonetic = 0;
  bool inText = false;
  for (;;) {
    switch (xml_->next()) {
      case XmlReader::StartElement:
        ++depth;
        if (xml_->name() == "rPh") phonetic = depth;
        inText = xml_->name() == "t" && phonetic == 0;
        break;
      case XmlReader::EndElement:
        if (depth == 0) return true;
        if (depth == phonetic) phonetic = 0;
        --depth;
        inText = false;
        break;
      case XmlReader::Text:
        if (inText) out += xml_->text();
        break;
      case XmlReader::End:
      case XmlReader::Error:
        return false;
    }
  }
}

bool XlsxReader::readSharedStrings(const std::string& path) {
  if (!openPart(path)) {
    error_ = "the workbook's shared strings (" + path + ") are missing";
    return false;
  }
  for (XmlReader::Token t; (t = xml_->next()) != XmlReader::End;) {
    if (t == XmlReader::Error) {
      error_ = "the workbook's shared strings are damaged";
      return false;
    }
    if (t != XmlReader::StartElement || xml_->name() != "si") continue;
    std::string text;
    if (!readRichText(text)) {
      error_ = "the workbook's shared strings are damaged";
      return false;
    }
    sharedStrings_.push_back(unescapeOoxml(std::move(text)));
  }
  return true;
}

bool XlsxReader::openSheet(std::string_view name) {
  // A constructor failure that left no sheets is final; any other earlier error is cleared so
  // another sheet can be tried.
  if (!error_.empty() && sheetNames_.empty()) return false;
  error_.clear();
  std::size_t index = 0;
  while (!name.empty() && index < sheetNames_.size() && sheetNames_[index] != name) ++index;
  if (index == sheetNames_.size()) {
    error_ = "the workbook has no sheet named \"" + std::string(name) + "\"";
    return false;
  }
  // Shared strings are read at most once per reader; the flag is also set for a workbook that has
  // none.
  if (!sharedStringsRead_ && !sharedStringsPath_.empty() && !readSharedStrings(sharedStringsPath_)) return false;
  sharedStringsRead_ = true;
  // Row numbering restarts for the newly opened sheet.
  lastRow_ = 0;
  if (!openPart(sheetPaths_[index])) {
    error_ = "the sheet \"" + sheetNames_[index] + "\" is missing from the workbook";
    return false;
  }
  return true;
}

bool XlsxReader::readCell(std::vector<std::string>& cells, int* column) {
  // Read first because the attributes belong to the current start element, the c.
  const std::string type = xml_->attribute("t");
  const int named = columnOf(xml_->attribute("r"));
  *column = named >= 0 ? named : *column + 1;
  if (*column >= kMaxColumns) return false;
  std::string value;
  bool haveValue = false, inValue = false;
  for (int depth = 0;;) {
    const XmlReader::Token t = xml_->next();
    if (t == XmlReader::End || t == XmlReader::Error) return false;
    if (t == XmlReader::EndElement) {
      // The end element at depth 0 is the end of the c itself.
      if (depth-- == 0) break;
      inValue = false;
    } else if (t == XmlReader::StartElement) {
      // readRichText consumes the is element's end too, so depth does not change.
      if (depth == 0 && xml_->name() == "is") {
        if (!readRichText(value)) return false;
        haveValue = true;
      } else {
        // Only a v directly under c collects text; the text of an f (formula) is not kept.
        inValue = ++depth == 1 && xml_->name() == "v";
        haveValue |= inValue;
      }
    } else if (inValue) {
      value += xml_->text();
    }
  }
  // A cell with no value leaves cells as they are.
  if (!haveValue) return true;
  std::string shown;
  if (type == "s") {
    std::size_t index = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
    // A shared-string index that is not a whole number, or that lies out of range, makes the row
    // damaged.
    if (ec != std::errc() || end != value.data() + value.size() || index >= sharedStrings_.size()) return false;
    shown = sharedStrings_[index];
  } else if (type == "inlineStr" || type == "str") {
    shown = unescapeOoxml(std::move(value));
  } else if (type == "b") {
    shown = value == "1" ? "TRUE" : "FALSE";
  } else if (type == "e" || type == "d") {
    shown = std::move(value);
  } else {
    double number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Numbers are shown as numberText makes them: "3.0000000000000004" becomes "3". Text that does
    // not parse is kept as written.
    shown = ec == std::errc() && end == value.data() + value.size() ? numberText(number) : value;
  }
  // Columns skipped before this one stay empty strings.
  if (cells.size() <= static_cast<std::size_t>(*column)) cells.resize(*column + 1);
  cells[*column] = std::move(shown);
  return true;
}

bool XlsxReader::nextRow(std::vector<std::string>& cells, int* row) {
  cells.clear();
  if (!xml_) return false;
  for (;;) {
    XmlReader::Token t = xml_->next();
    if (t == XmlReader::End) return false;
    if (t == XmlReader::Error) {
      error_ = "the sheet is damaged";
      return false;
    }
    if (t != XmlReader::StartElement || xml_->name() != "row") continue;
    const std::string r = xml_->attribute("r");
    int number = 0;
    const auto [end, ec] = std::from_chars(r.data(), r.data() + r.size(), number);
    // A missing or unreadable r, or one not above the last row number, gives lastRow_ + 1, so
    // numbers always rise.
    lastRow_ = ec == std::errc() && end == r.data() + r.size() && number > lastRow_ ? number : lastRow_ + 1;
    *row = lastRow_;
    int column = -1;
    while ((t = xml_->next()) != XmlReader::EndElement || xml_->name() != "row") {
      if (t == XmlReader::End || t == XmlReader::Error) {
        error_ = "the sheet is damaged";
        return false;
      }
      if (t == XmlReader::StartElement && xml_->name() == "c" && !readCell(cells, &column)) {
        error_ = "the sheet is damaged (row " + std::to_string(*row) + ")";
        return false;
      }
    }
    // A row with no valued cell is skipped, and the loop goes on to the next row.
    if (!cells.empty()) return true;
  }
}

}  // namespace kx
