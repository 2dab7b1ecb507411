// .csv and .xlsx held to Python: its csv module splits the same records, and
// workbooks written by openpyxl (or by hand, with the forms other writers
// use) read back as Excel shows them. Skipped when python3 or openpyxl is
// missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "sheet/csv_reader.h"
#include "sheet/list_reader.h"
#include "sheet/table_writer.h"
#include "support/test_util.h"

namespace kx {
namespace {

// Debian's python3, where python3-openpyxl is installed, before any other on the path.
std::string pythonProgram() {
  // Uses /usr/bin/python3 when it exists, otherwise whatever python3 the shell finds on the path.
  return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

bool havePython(const char* module) {
  // std::system returns 0 only when the import succeeded; all output is thrown away.
  return std::system((pythonProgram() + " -c 'import " + module + "' >/dev/null 2>&1").c_str()) == 0;
}

// Runs python3 on script with args; returns its standard output.
std::string python(const test::TempDir& dir, const std::string& script, const std::string& args) {
  const std::string file = dir.file("script.py");
  test::writeFile(file, script);
  // The caller passes args already single-quoted for the shell, as the tests do with each path.
  std::FILE* p = ::popen((pythonProgram() + " '" + file + "' " + args).c_str(), "r");
  std::string out;
  char buf[4096];
  // Reads 4096-byte chunks until fread returns 0, so the whole output is kept.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  // A failing script fails the test, but whatever it printed is still returned.
  EXPECT_EQ(::pclose(p), 0) << script;
  return out;
}

// No encoding is given, so the reader detects the encoding itself.
ListSource sourceOf(const std::string& path, const std::string& column = "", const std::string& sheet = "") {
  return ListSource{path, column, sheet, std::nullopt};
}

std::string wordsOf(const ListSource& source) {
  std::string error;
  auto list = readWordList(source, &error);
  // A failure becomes one string, so tests can compare it, or search in it, the same way as words.
  if (!list) return "error: " + error;
  std::string out;
  for (const std::string& w : list->words) out += (out.empty() ? "" : "|") + gbkToUtf8(w);
  return out;
}

TEST(SheetPythonCrossCheck, CsvRecordsAsPythonSplitsThem) {
  if (!havePython("csv")) GTEST_SKIP() << "python3 not found";
  test::TempDir dir;
  // Random texts over the characters that matter to the format.
  const std::string pieces[] = {"a", "鞋", ",", "\"", "\n", "\r\n", "\r", " ", "\"\""};
  // A fixed seed makes the 300 texts the same on every run.
  std::mt19937 random(17);
  std::string expected, names;
  for (int i = 0; i < 300; ++i) {
    std::string text;
    // Each text has 0 to 11 pieces, so some files are empty.
    for (auto n = random() % 12; n > 0; --n) text += pieces[random() % std::size(pieces)];
    const std::string name = dir.file("t" + std::to_string(i) + ".csv");
    test::writeFile(name, text);
    names += " '" + name + "'";
    CsvReader reader(text);
    std::vector<std::string> cells;
    int line;
    while (reader.next(cells, &line)) {
      // The ASCII unit, record and group separators end each cell, record and file; no piece holds
      // them, so both sides reduce to one comparable string.
      for (const std::string& cell : cells) expected += cell + "\x1f";
      expected += "\x1e";
    }
    expected += "\x1d";
  }
  // newline='' lets the csv module see the raw CR, LF and CR LF, as CsvReader does.
  const std::string out = python(dir,
                                 "import csv, sys\n"
                                 "for name in sys.argv[1:]:\n"
                                 "    with open(name, newline='', encoding='utf-8') as f:\n"
                                 "        for record in csv.reader(f):\n"
                                 "            sys.stdout.write(''.join(c + '\\x1f' for c in record) + '\\x1e')\n"
                                 "    sys.stdout.write('\\x1d')\n",
                                 names);
  EXPECT_EQ(out, expected);
}

TEST(SheetPythonCrossCheck, WorkbooksAsExcelShowsThem) {
  if (!havePython("openpyxl")) GTEST_SKIP() << "python3-openpyxl not found";
  test::TempDir dir;
  const std::string book = dir.file("词表.xlsx");
  python(dir,
         "import openpyxl, sys\n"
         "wb = openpyxl.Workbook()\n"
         "wb.active.title = '说明'\n"
         "wb.active.append(['只是说明'])\n"
         "ws = wb.create_sheet('词')\n"
         "ws.append(['关键词', '人气'])\n"
         "for row in [[' 男式鞋\\u3000', 1200], [12345678901, 5], [1.5, 3], [True, 1], ['a&b<c>\"', 2],\n"
         "            [None, 4], ['a\\tb', 6]]:\n"
         "    ws.append(row)\n"
         "ws['C9'] = 'far'\n"
         "wb.save(sys.argv[1])\n",
         "'" + book + "'");
  // Leading and trailing spaces, including U+3000, are trimmed. 12345678901 reads without an
  // exponent and True reads as TRUE. The row whose cell is None gives no word, and 'far' in C9
  // lies outside the column.
  EXPECT_EQ(wordsOf(sourceOf(book, "关键词", "词")), "男式鞋|12345678901|1.5|TRUE|a&b<c>\"|a\tb");
  // 人气 is taken as a heading over a column of numbers, so it is not a word, while every number is.
  EXPECT_EQ(wordsOf(sourceOf(book, "2", "词")), "1200|5|3|1|2|4|6");
  // With no sheet named, the words come from 说明, which is both the first and the active sheet.
  EXPECT_EQ(wordsOf(sourceOf(book)), "只是说明");
  EXPECT_NE(wordsOf(sourceOf(book, "", "无")).find("no sheet named \"无\""), std::string::npos);

  std::string error;
  // The preview asks for 3 rows. headerRow is 0-based in rows, while rowNumbers are the sheet's
  // own 1-based row numbers.
  auto preview = previewTable(sourceOf(book, "", "词"), 3, &error);
  ASSERT_TRUE(preview) << error;
  EXPECT_EQ(preview->sheets, (std::vector<std::string>{"说明", "词"}));
  EXPECT_EQ(preview->rows.front(), (std::vector<std::string>{"关键词", "人气"}));
  EXPECT_EQ(preview->headerRow, 0);
  EXPECT_EQ(preview->rowNumbers, (std::vector<int>{1, 2, 3}));
}

TEST(SheetPythonCrossCheck, WorkbooksInOtherWritersForms) {
  if (!havePython("zipfile")) GTEST_SKIP() << "python3 not found";
  test::TempDir dir;
  const std::string book = dir.file("other.xlsx");
  // Prefixed names, an absolute part name, rich-text runs with a phonetic
  // run, inline strings, formula strings, character references, CDATA and
  // the _xHHHH_ escape; a sparse row and a row without numbers.
  python(dir,
         "import sys, zipfile\n"
         "ns = 'xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" '\n"
         "rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'\n"
         "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
         "z.writestr('_rels/.rels', '<?xml version=\"1.0\"?><Relationships><Relationship Id=\"r1\" '\n"
         "  'Type=\"' + rel + 'officeDocument\" Target=\"book/wb.xml\"/></Relationships>')\n"
         "z.writestr('book/wb.xml', '<x:workbook ' + ns + 'xmlns:r=\"' + rel[:-1] + '\"><x:sheets>'\n"
         "  '<x:sheet name=\"A&amp;B\" sheetId=\"1\" r:id=\"s1\"/></x:sheets></x:workbook>')\n"
         "z.writestr('book/_rels/wb.xml.rels', '<Relationships>'\n"
         "  '<Relationship Id=\"s1\" Type=\"' + rel + 'worksheet\" Target=\"/sheets/one.xml\"/>'\n"
         "  '<Relationship Id=\"s2\" Type=\"' + rel + 'sharedStrings\" Target=\"../strings.xml\"/></Relationships>')\n"
         "z.writestr('strings.xml', '<x:sst ' + ns + '><x:si><x:r><x:rPr><x:b/></x:rPr><x:t>男</x:t></x:r>'\n"
         "  '<x:r><x:t xml:space=\"preserve\">式 </x:t></x:r><x:rPh sb=\"0\" eb=\"1\"><x:t>nan</x:t></x:rPh></x:si>'\n"
         "  '<x:si><x:t>a_x0009_b&#x4E2D;&#25991;</x:t></x:si><x:si/></x:sst>')\n"
         "z.writestr('sheets/one.xml', '<?xml version=\"1.0\"?><!-- made by hand --><x:worksheet ' + ns + '>'\n"
         "  '<x:sheetData><x:row r=\"1\"><x:c r=\"B1\" t=\"s\"><x:v>0</x:v></x:c></x:row>'\n"
         "  '<x:row r=\"3\"><x:c r=\"B3\" t=\"inlineStr\"><x:is><x:t><![CDATA[<i>]]></x:t></x:is></x:c></x:row>'\n"
         "  '<x:row><x:c t=\"str\"><x:f>A1</x:f><x:v>f</x:v></x:c><x:c t=\"s\"><x:v>1</x:v></x:c></x:row>'\n"
         "  '<x:row r=\"9\"><x:c r=\"B9\" t=\"s\"><x:v>2</x:v></x:c><x:c r=\"C9\"><x:v>1E+20</x:v></x:c></x:row>'\n"
         "  '<x:row r=\"10\"><x:c r=\"B10\" s=\"1\"/></x:row></x:sheetData></x:worksheet>')\n"
         "z.close()\n",
         "'" + book + "'");
  std::string error;
  // Asks for up to 10 rows, more than the sheet has, so every listed row is returned.
  auto preview = previewTable(sourceOf(book), 10, &error);
  ASSERT_TRUE(preview) << error;
  // The name is read with &amp; decoded.
  EXPECT_EQ(preview->sheet, "A&B");
  // The row without an r attribute follows row 3 and so counts as row 4. Row 10 holds only an
  // empty styled cell and is not listed.
  EXPECT_EQ(preview->rowNumbers, (std::vector<int>{1, 3, 4, 9}));
  // 男式 joins the rich-text runs without the phonetic run, and its trailing space is trimmed. The
  // empty shared string in B9 gives no word.
  EXPECT_EQ(wordsOf(sourceOf(book, "2")), "男式|<i>|a\tb中文");
  // Row 9 has empty A and B, and 1E+20 keeps the form it was written in.
  EXPECT_EQ(preview->rows[3], (std::vector<std::string>{"", "", "1E+20"}));
  // Row 4's cells have no references, so they fill from column A. The formula cell shows its
  // cached value f.
  EXPECT_EQ(preview->rows[2], (std::vector<std::string>{"f", "a\tb中文"}));
}

TEST(SheetPythonCrossCheck, ExportedTablesReadBackInPython) {
  if (!havePython("openpyxl")) GTEST_SKIP() << "python3-openpyxl not found";
  test::TempDir dir;
  const Table table{{"词", "数量", "占比"},
                    {{std::string("男式"), 3.0, 0.75},
                     {std::string("a,\"b\"\n c "), 1234567890123.0, 1.0},
                     {std::string(""), 0.0, 0.125}}};
  const std::string csv = dir.file("表.csv"), xlsx = dir.file("表.xlsx");
  std::string error;
  ASSERT_TRUE(writeCsvTable(csv, table, &error)) << error;
  ASSERT_TRUE(writeXlsxTable(xlsx, table, "词数", &error)) << error;
  // The CSV starts with a UTF-8 byte order mark, which utf-8-sig removes on the Python side.
  EXPECT_EQ(test::readFile(csv).substr(0, 3), "\xEF\xBB\xBF");
  const std::string expected = "词|数量|占比;男式|3|0.75;a,\"b\"\n c |1234567890123|1;|0|0.125;";
  // show prints whole floats as integers, so openpyxl's 3.0 reads as 3, as it does in the CSV.
  const std::string script =
      "import csv, openpyxl, sys\n"
      "def show(v):\n"
      "    if isinstance(v, float) and v == int(v): v = int(v)\n"
      "    return '' if v is None else str(v)\n"
      "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
      "    sys.stdout.write(''.join('|'.join(r) + ';' for r in csv.reader(f)) + '\\n')\n"
      "ws = openpyxl.load_workbook(sys.argv[2])['词数']\n"
      "sys.stdout.write(''.join('|'.join(show(v) for v in r) + ';' for r in ws.iter_rows(values_only=True)))\n";
  // The same text is expected twice, once from the CSV and once from the workbook.
  EXPECT_EQ(python(dir, script, "'" + csv + "' '" + xlsx + "'"), expected + "\n" + expected);
}

}  // namespace
}  // namespace kx
