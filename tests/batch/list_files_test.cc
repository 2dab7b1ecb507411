// Lists read from files into the boxes, and the count table's exports read back.
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>
#include <cstdlib>

#include "batch/mining_page.h"
#include "batch/root_table_model.h"
#include "batch/word_list_box.h"
#include "batch_harness.h"
#include "test_registry.h"

namespace kx::batch::test {

namespace {

// Writes the FF FE byte order mark, then each UTF-16 code unit with its low byte first. For
// example, 男 (U+7537) becomes the bytes 37 75.
std::string utf16le(const QString& text) {
  std::string bytes = "\xFF\xFE";
  for (QChar c : text) {
    bytes += static_cast<char>(c.unicode() & 0xFF);
    bytes += static_cast<char>(c.unicode() >> 8);
  }
  return bytes;
}

// Runs a script with Debian's python3 (where python3-openpyxl is); false when it fails.
bool python(const std::string& script, const std::string& scriptPath) {
  // Only the exit status of std::system counts, and standard error is dropped. A missing
  // interpreter, a missing module or a failed assert all give a nonzero status, which returns
  // false.
  kx::test::writeFile(scriptPath, script);
  return std::system(("/usr/bin/python3 " + scriptPath + " 2>/dev/null").c_str()) == 0;
}

}  // namespace

class ListFilesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Writes the same three words in four text encodings and as a two-column CSV and .xlsx. Each
  // file is loaded through the 词根框 file button, and the test checks that the box holds the words
  // and that the status line names the encoding found or the column picked.
  void everyEncodingAndTableReadsIntoTheBox() {
    Harness h("男鞋\n");
    const QString words = QStringLiteral(u"连衣裙\n男鞋\n夏季\n");
    kx::test::writeFile(h.path("utf8.txt"), words.toStdString());
    // The BOM file also uses CRLF line ends, so the reader must drop both the mark and each CR to
    // give back the LF text.
    kx::test::writeFile(h.path("bom.txt"), "\xEF\xBB\xBF" + QString(words).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString());
    kx::test::writeFile(h.path("utf16.txt"), utf16le(words));
    kx::test::writeFile(h.path("gbk.txt"), kx::test::gbk(words.toStdString()));
    // The header row does not reach the box, as the comparison with words shows. The quoted cell
    // must come back without its quotes.
    kx::test::writeFile(h.path("table.csv"), "热度,关键词\r\n12,连衣裙\r\n3,\"男鞋\"\r\n5,夏季\r\n");
    // The workbook's active sheet is an empty one named first, so the words come only from the
    // sheet 词 that the pick names.
    QVERIFY2(python(
        "import openpyxl\nwb = openpyxl.Workbook()\nwb.active.title = 'first'\nws = wb.create_sheet('词')\n"
        "for row in [('热度', '关键词'), (12, '连衣裙'), (3, '男鞋'), (5, '夏季')]: ws.append(row)\n"
        "wb.save('" + h.path("table.xlsx") + "')\n",
        h.path("make.py")), "python3-openpyxl could not write the .xlsx list");
    struct Case {
      const char* file;
      QString shown;  // in the status line
      std::optional<ColumnPick> column;
    };
    const std::vector<Case> cases = {
        {"utf8.txt", QStringLiteral("UTF-8"), {}},
        {"bom.txt", QStringLiteral("UTF-8 (BOM)"), {}},
        {"utf16.txt", QStringLiteral("UTF-16 LE"), {}},
        {"gbk.txt", QStringLiteral("GBK"), {}},
        {"table.csv", QStringLiteral(u"第 2 列"), ColumnPick{"", 2}},
        {"table.xlsx", QStringLiteral(u"工作表 词，第 2 列"), ColumnPick{"词", 2}},
    };
    auto* box = h.find<QPlainTextEdit>("词根框");
    for (const Case& c : cases) {
      box->clear();
      // The text files set no column pick. The CSV picks column 2 with no sheet name, and the
      // workbook picks column 2 of sheet 词.
      h.dialogs.column = c.column;
      h.dialogs.answers << h.qpath(c.file);
      h.button("词根框文件")->click();
      QCOMPARE(box->toPlainText(), words);
      const QString status = h.find<QLabel>("词根框状态")->text();
      QVERIFY2(status.contains(c.shown), qPrintable(status));
    }
    // askColumn keeps the sheets of the last preview it was shown, so the .xlsx preview must have
    // offered both sheets in workbook order.
    QCOMPARE(h.dialogs.shownSheets, (std::vector<std::string>{"first", "词"}));
    QVERIFY(h.messages.shown.isEmpty());
  }

  // A file that cannot be a list is refused with its reason; the box keeps its words.
  void badFilesAreRefused() {
    Harness h("男鞋\n");
    kx::test::writeFile(h.path("binary.txt"), std::string("MZ\x90\0\x03\0\0\0", 8));
    // The file holds only blank and space-filled lines in CRLF, so no word is left.
    kx::test::writeFile(h.path("empty.txt"), "\r\n  \r\n");
    // The second line holds a character that GBK cannot represent. It is checked apart from the
    // cases below because that line is skipped and the file is not refused.
    kx::test::writeFile(h.path("emoji.txt"), "男鞋\n😀\n");
    kx::test::writeFile(h.path("broken.xlsx"), "PK not a workbook");
    // A column pick is set so that, if the broken .xlsx case asks for one, the answer is not a
    // cancel.
    h.dialogs.column = ColumnPick{"", 1};
    const std::vector<std::pair<const char*, QString>> cases = {
        {"binary.txt", QStringLiteral(u"不是文本文件，或者它的编码无法识别（第 1 行）")},
        {"empty.txt", QStringLiteral(u"没有可用的词")},
        {"missing.txt", QStringLiteral(u"无法读入")},
        {"broken.xlsx", QStringLiteral(u"无法读入")},
    };
    auto* box = h.find<QPlainTextEdit>("词根框");
    box->setPlainText(QStringLiteral(u"原来的词"));
    // Each refusal must show exactly one message and leave the box with its earlier text.
    for (const auto& [file, message] : cases) {
      h.messages.shown.clear();
      h.dialogs.answers << h.qpath(file);
      h.button("词根框文件")->click();
      QCOMPARE(h.messages.shown.size(), 1);
      QVERIFY2(h.messages.shown[0].contains(message), qPrintable(h.messages.shown[0]));
      QCOMPARE(box->toPlainText(), QStringLiteral(u"原来的词"));
    }
    h.messages.shown.clear();
    h.dialogs.answers << h.qpath("emoji.txt");
    h.button("词根框文件")->click();
    QVERIFY(h.find<QLabel>("词根框状态")->text().contains(QStringLiteral(u"第 2 行含 GBK 无法表示的字符，已略过")));
    QCOMPARE(box->toPlainText(), QStringLiteral(u"男鞋\n"));
  }

  // The choices, the list files (a table's column too) and the folder come
  // back when the tool starts again, from its own settings file.
  void settingsComeBack() {
    Harness h("男鞋\n");
    kx::test::writeFile(h.path("roots.csv"), "热度,关键词\r\n12,连衣裙\r\n3,男鞋\r\n");
    kx::test::writeFile(h.path("out.txt"), "耐克\n");
    h.dialogs.column = ColumnPick{"", 2};
    h.dialogs.answers << h.qpath("roots.csv") << h.qpath("out.txt");
    h.button("词根框文件")->click();
    h.button("否定词框文件")->click();
    h.find<QComboBox>("类别")->setCurrentIndex(1);
    h.find<QComboBox>("匹配方式")->setCurrentIndex(4);
    h.find<QComboBox>("字母")->setCurrentIndex(3);
    h.dialogs.lastFolder = h.qpath("");
    h.dialogs.column.reset();  // a second reading must not ask
    // restart rebuilds the store, the settings and the window from the settings file alone, so
    // each check below reads what was saved.
    h.restart();
    QCOMPARE(h.find<QComboBox>("类别")->currentIndex(), 1);
    QCOMPARE(h.find<QComboBox>("匹配方式")->currentIndex(), 4);
    QCOMPARE(h.find<QComboBox>("字母")->currentIndex(), 3);
    QCOMPARE(h.find<QPlainTextEdit>("词根框")->toPlainText(), QStringLiteral(u"连衣裙\n男鞋\n"));
    QCOMPARE(h.find<QPlainTextEdit>("否定词框")->toPlainText(), QStringLiteral(u"耐克\n"));
    QCOMPARE(h.dialogs.lastFolder, h.qpath(""));
    // The settings file is held in GBK, so it is converted to UTF-8 before the section name is
    // looked for.
    QVERIFY(gbkToUtf8(kx::test::readFile(h.path(kSettingsFileName))).find("[批量工具]") != std::string::npos);
    // An emptied box forgets its file.
    h.find<QPlainTextEdit>("词根框")->clear();
    h.restart();
    QVERIFY(h.find<QPlainTextEdit>("词根框")->toPlainText().isEmpty());
    QVERIFY(h.messages.shown.isEmpty());
  }

  // The count table in the order shown, with the union below, read back as
  // Excel would (the .xlsx by openpyxl).
  void tableExportsReadBack() {
    // Each root matches two of the five keywords (连衣裙 matches 连衣裙 and 夏季连衣裙), and together the
    // roots cover all five. Each row therefore shows 2 of 5, which is 40%.
    Harness h("男鞋\n耐克男鞋\n连衣裙\n夏季连衣裙\n夏季\n");
    h.setText("词根框", QStringLiteral(u"连衣裙\n男鞋\n夏季\n"));
    h.run();
    // All three counts are 2, so sorting on column 1 keeps the roots in list order, as the
    // expected rows show.
    h.window().miningPage().table().sort(1, Qt::DescendingOrder);
    h.dialogs.answers << h.qpath("t.csv");
    h.button("按钮导出统计表CSV")->click();
    // The CSV starts with a UTF-8 BOM, ends each row with CRLF, and closes with the union row at 5
    // and 100.
    QCOMPARE(kx::test::readFile(h.path("t.csv")),
             std::string("\xEF\xBB\xBF") +
                 "词根,关键词数,占合集(%)\r\n连衣裙,2,40\r\n男鞋,2,40\r\n夏季,2,40\r\n合集（去重）,5,100\r\n");
    QVERIFY(h.messages.shown.last().contains(h.qpath("t.csv")));
    h.dialogs.answers << h.qpath("t.xlsx");
    h.button("按钮导出统计表Excel")->click();
    if (!python("import openpyxl\nws = openpyxl.load_workbook('" + h.path("t.xlsx") + "').active\n"
                "rows = [[c.value for c in r] for r in ws.iter_rows()]\n"
                "assert rows[0] == ['词根', '关键词数', '占合集(%)'], rows\n"
                "assert rows[1] == ['连衣裙', 2, 40], rows\n"
                "assert rows[-1] == ['合集（去重）', 5, 100], rows\n",
                h.path("check.py")))
      QFAIL("the .xlsx export does not read back (or python3-openpyxl is missing)");
    // The folder named missing does not exist, so the write fails and the last message is a
    // warning, marked with "!".
    h.dialogs.answers << h.qpath("missing/t.csv");
    h.button("按钮导出统计表CSV")->click();
    QVERIFY(h.messages.shown.last().startsWith(QStringLiteral(u"!导出失败")));
  }
};

KX_REGISTER_TEST_CLASS(ListFilesTest);

}  // namespace kx::batch::test

#include "list_files_test.moc"
