// Keyword lists in every encoding and shape a user brings them in.
#include "sheet/list_reader.h"

#include <gtest/gtest.h>

#include "support/test_util.h"

namespace kx {
namespace {

using test::gbk;

// UTF-16 bytes of UTF-8 text; every character must be one GBK can hold.
std::string utf16(std::string_view utf8, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : gbkToUtf16(gbk(utf8))) {
    const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

struct Read {
  std::string words;  // UTF-8, joined by "|"
  std::string skipped;  // "line:U+XXXX" joined by " "
  ListReport report;
  std::string error;
};

Read readFile(const std::string& path, const std::string& bytes, std::string column = "",
              std::optional<TextEncoding> encoding = std::nullopt) {
  test::writeFile(path, bytes);
  Read r;
  auto list = readWordList(ListSource{path, std::move(column), "", encoding}, &r.error);
  if (!list) return r;
  for (const std::string& w : list->words) r.words += (r.words.empty() ? "" : "|") + gbkToUtf8(w);
  for (const SkippedLine& s : list->report.unusable) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%d:U+%04X", r.skipped.empty() ? "" : " ", s.line, static_cast<unsigned>(s.bad));
    r.skipped += buf;
  }
  r.report = list->report;
  return r;
}

TEST(ListReaderTest, EveryEncodingIsFoundPerFileAndTrimmed) {
  // Spaces, tabs and ideographic spaces at the ends go, inner ones stay;
  // an A1 trail byte (丁 = B6 A1) before an A1 A1 is no space.
  const std::string lines = "男式\r\n \t鞋\u3000\r\n\u3000\r\n阿 迪\r\n男式\r\n丁\u3000\r\n";
  const std::string words = "男式|鞋|阿 迪|丁";
  test::TempDir dir;
  const std::string path = dir.file("list.txt");
  struct Case {
    std::string bytes;
    TextEncoding found;
  } cases[] = {
      {lines, TextEncoding::Utf8},
      {"\xEF\xBB\xBF" + lines, TextEncoding::Utf8Bom},
      {utf16(lines, false), TextEncoding::Utf16Le},
      {utf16(lines, true), TextEncoding::Utf16Be},
      {gbk(lines), TextEncoding::Gbk},
  };
  for (const Case& c : cases) {
    const Read r = readFile(path, c.bytes);
    SCOPED_TRACE(encodingName(c.found));
    EXPECT_EQ(r.report.encoding, c.found);
    EXPECT_EQ(r.words, words);
    EXPECT_EQ(r.report.trimmed, 2);
    EXPECT_EQ(r.report.empty, 1);
    EXPECT_EQ(r.report.lines, 6);
  }
}

TEST(ListReaderTest, LinesNoKeywordCanHoldAreListedNeverGuessed) {
  test::TempDir dir;
  const std::string path = dir.file("list.txt");
  struct Case {
    std::string bytes;
    std::string words, skipped;
  } cases[] = {
      // A GBK list whose one line happens to be valid UTF-8 (泄 = D0 B9 reads as й).
      {gbk("泄\r\n男式\r\n"), "泄|男式", ""},
      // GBK: a lead byte whose pair the code page does not map, a NUL.
      {gbk("鞋\n") + "\xA2\xA0x\n" + std::string("a\0b\n", 4), "鞋", "2:U+FFFD 3:U+0000"},
      // UTF-8: a character GBK cannot hold.
      {"鞋\n😀x\n", "鞋", "2:U+1F600"},
      // UTF-16: an unpaired surrogate and a last odd byte.
      {std::string("\xFF\xFE" "a\0\n\0\x00\xD8" "b\0\n\0c", 13), "a", "2:U+FFFD 3:U+FFFD"},
  };
  for (const Case& c : cases) {
    const Read r = readFile(path, c.bytes);
    EXPECT_EQ(r.words, c.words);
    EXPECT_EQ(r.skipped, c.skipped);
  }
  // The override reads a UTF-8 list as GBK where it must.
  EXPECT_EQ(readFile(path, gbk("泄\n"), "", TextEncoding::Gbk).words, "泄");
  EXPECT_EQ(readFile(path, gbk("泄\n")).words, "й");
}

TEST(ListReaderTest, CsvColumnsByNumberOrHeading) {
  test::TempDir dir;
  const std::string path = dir.file("words.CSV");
  const std::string table =
      "导出于 2024\r\n关键词,搜索人气,备注\r\n\"男式, 鞋\",1200,\"说\"\"明\"\"\r\n两行\"\r\n 阿迪 ,\"3,400\",\r\n";
  struct Case {
    std::string bytes, column, words;
    int headerRow;
    std::string error, skipped = "";
  } cases[] = {
      {table, "关键词", "男式, 鞋|阿迪", 2, ""},
      {gbk(table), "关键词", "男式, 鞋|阿迪", 2, ""},
      {table, "3", "备注", 0, "", "3:U+000D"},  // a keyword holds no line end
      {table, "无此列", "", 0, "no column is headed"},
      {table, "4", "", 0, "the table has 3 columns"},
      // A first row of text over a column of numbers is headings.
      {"词,次数\n鞋,5\n袜,7\n", "", "鞋|袜", 1, ""},
      {"词\n鞋\n", "1", "词|鞋", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    const Read r = readFile(path, c.bytes, c.column);
    EXPECT_EQ(r.words, c.words);
    EXPECT_EQ(r.report.headerRow, c.headerRow);
    EXPECT_EQ(r.skipped, c.skipped);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

TEST(ListReaderTest, FilesThatAreNotListsSayWhy) {
  test::TempDir dir;
  std::string error;
  EXPECT_FALSE(readWordList(ListSource{dir.file("missing.txt"), "", "", {}}, &error));
  EXPECT_NE(error.find("missing.txt"), std::string::npos);
  test::writeFile(dir.file("fake.xlsx"), "just text\n");
  EXPECT_FALSE(readWordList(ListSource{dir.file("fake.xlsx"), "", "", {}}, &error));
  EXPECT_NE(error.find("not an .xlsx workbook"), std::string::npos);
}

}  // namespace
}  // namespace kx
