// 导出保存 and 开始查找并导出保存: the files they write, what they report, and
// the button states around the dialog.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include <filesystem>

#include "app/keyword_list_model.h"
#include "app_harness.h"
#include "support/test_util.h"
#include "test_registry.h"

namespace kx::app::test {

using kx::test::gbk;

class ExportTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The default keyword 阿 with left match finds three rows. The 1000 bytes written before the
  // export are longer than the result, so the exact compare shows the file is truncated, not
  // written over in place. Rows are GBK, each ending in CR LF, and the button is back at its idle
  // caption afterwards.
  void listExportWritesTheRowsByteForByte() {
    Harness h;
    h.start();
    h.button("按钮开始查找")->click();  // the three 阿 words
    const std::string path = h.path("out.txt");
    kx::test::writeFile(path, std::string(1000, 'x'));  // older, longer content must go
    h.saveFile.answers << h.qpath("out.txt");
    h.button("按钮导出保存")->click();
    QCOMPARE(kx::test::readFile(path), gbk(u8"阿迪达斯 男式鞋\r\n阿迪 运动服\r\n阿玛尼 手表\r\n"));
    QCOMPARE(h.messages.shown.size(), std::size_t{1});
    QCOMPARE(h.messages.shown[0].title, QStringLiteral(u"信息："));
    QCOMPARE(h.messages.shown[0].text, QStringLiteral(u"导出完毕：") + h.shownPath("out.txt"));
    QCOMPARE(h.button("按钮导出保存")->text(), QStringLiteral(u"导出保存"));
  }

  // No search has run, so the list has no rows; the export still creates a zero-byte file and
  // shows one message.
  void emptyListExportsAnEmptyFile() {
    Harness h;
    h.start();
    h.saveFile.answers << h.qpath("empty.txt");
    h.button("按钮导出保存")->click();
    QCOMPARE(kx::test::readFile(h.path("empty.txt")), std::string());
    QCOMPARE(h.messages.shown.size(), std::size_t{1});
  }

  // The dialog phase already counts as running; a cancel returns every
  // button to idle without a file or a message.
  void cancelledDialogsLeaveEverythingIdle() {
    Harness h;
    h.start();
    QString listCaption, searchExportCaption;
    bool searchDisabledDuringList = false, searchDisabledDuringSearchExport = false;
    // whileOpen runs inside the fake dialog; asked tells the two dialogs apart, so each branch
    // snapshots the buttons during its own dialog.
    h.saveFile.whileOpen = [&] {
      if (h.saveFile.asked == 1) {
        listCaption = h.button("按钮导出保存")->text();
        searchDisabledDuringList = !h.button("按钮开始查找")->isEnabled() && !h.button("按钮查找导出")->isEnabled();
      } else {
        searchExportCaption = h.button("按钮查找导出")->text();
        searchDisabledDuringSearchExport =
            !h.button("按钮开始查找")->isEnabled() && !h.button("按钮导出保存")->isEnabled();
      }
    };
    // No answers are queued, so both dialogs return an empty path and are taken as cancels.
    h.button("按钮导出保存")->click();
    h.button("按钮查找导出")->click();
    QCOMPARE(listCaption, QStringLiteral(u"停止导出"));
    QCOMPARE(searchExportCaption, QStringLiteral(u"停止查找导出"));
    QVERIFY(searchDisabledDuringList);
    QVERIFY(searchDisabledDuringSearchExport);
    for (const char* name : {"按钮开始查找", "按钮导出保存", "按钮查找导出"}) QVERIFY(h.button(name)->isEnabled());
    QCOMPARE(h.button("按钮导出保存")->text(), QStringLiteral(u"导出保存"));
    QCOMPARE(h.button("按钮查找导出")->text(), QStringLiteral(u"开始查找并导出保存"));
    QVERIFY(h.messages.shown.empty());
  }

  void searchExportWritesEveryMatchAndLeavesTheListEmpty() {
    Harness h;
    MainWindow& w = h.start();
    // Leaves three rows in the list before the export run starts.
    h.button("按钮开始查找")->click();  // rows that the export run must clear
    // Index 1 picks 店铺词 and letter index 27 picks all, so all four store words are searched in
    // their packed order.
    h.find<QComboBox>("组合框词源")->setCurrentIndex(1);
    h.find<QComboBox>("组合框字母索引")->setCurrentIndex(27);
    h.find<QRadioButton>("单选框全部输出")->click();
    const QString titleBefore = h.title();
    h.saveFile.answers << h.qpath("store.txt");
    h.button("按钮查找导出")->click();
    const std::vector<std::string> lines = exportedLines(h.path("store.txt"));
    QCOMPARE(lines.size(), std::size_t{4});
    QCOMPARE(lines[0], gbk(u8"安踏旗舰店"));
    QCOMPARE(lines[3], gbk(u8"7 号店"));
    // The export run empties the list it found but keeps the column title it had.
    QCOMPARE(w.listModel().rowCount(), 0);
    QCOMPARE(h.title(), titleBefore);
    QCOMPARE(h.messages.shown.size(), std::size_t{1});
    QCOMPARE(h.messages.shown[0].text, QStringLiteral(u"查找并导出完毕：") + h.shownPath("store.txt"));
    // The count stays on the button while the message is up.
    QCOMPARE(h.messages.shown[0].searchExportCaption, QStringLiteral(u"已导出..4"));
    QCOMPARE(h.button("按钮查找导出")->text(), QStringLiteral(u"开始查找并导出保存"));
  }

  void stopDuringSearchExportKeepsWhatWasFound() {
    Harness h;
    h.start();
    h.find<QRadioButton>("单选框全部输出")->click();
    h.find<QComboBox>("组合框字母索引")->setCurrentIndex(27);
    h.saveFile.answers << h.qpath("part.txt");
    // The check runs at each event pump during the run; once 200 matches are counted, a second
    // click on the same button acts as stop.
    WhileRunning stopper([&] {
      if (h.state.matchCount < 200) return false;
      h.button("按钮查找导出")->click();
      return true;
    });
    h.button("按钮查找导出")->click();
    const std::vector<std::string> lines = exportedLines(h.path("part.txt"));
    // At least 200 because the stop came after the count reached 200; fewer than the 5008 product
    // words shows the run did stop.
    QVERIFY(lines.size() >= 200 && lines.size() < 5008);
    // Every match counted before the stop is in the file, and nothing more.
    QCOMPARE(lines.size(), static_cast<std::size_t>(h.state.matchCount));
    QCOMPARE(h.messages.shown.back().text, QStringLiteral(u"查找并导出完毕：") + h.shownPath("part.txt"));
  }

  void stopDuringListExportKeepsTheRowsWritten() {
    Harness h;
    MainWindow& w = h.start();
    h.find<QRadioButton>("单选框全部输出")->click();
    h.find<QComboBox>("组合框字母索引")->setCurrentIndex(27);
    h.button("按钮开始查找")->click();
    // 全部输出 over all lists every one of the 8 + 5000 product words.
    QCOMPARE(w.listModel().rowCount(), 5008);
    h.saveFile.answers << h.qpath("rows.txt");
    int pumps = 0;
    QString caption;
    // After 300 pumps the second click stops the export; the caption read right after it shows the
    // stopping state while the write winds down.
    WhileRunning stopper([&] {
      if (++pumps < 300) return false;
      h.button("按钮导出保存")->click();
      caption = h.button("按钮导出保存")->text();
      return true;
    });
    h.button("按钮导出保存")->click();
    QCOMPARE(caption, QStringLiteral(u"停止中.."));
    const std::vector<std::string> lines = exportedLines(h.path("rows.txt"));
    QVERIFY(lines.size() > 0 && lines.size() < 5008);
    // The lines written must be the first rows of the list, in list order.
    for (std::size_t i = 0; i < lines.size(); ++i) QCOMPARE(lines[i], std::string(w.listModel().keywords().at(i)));
    QCOMPARE(h.messages.shown.back().text, QStringLiteral(u"导出完毕：") + h.shownPath("rows.txt"));
  }

  // A file that cannot be made is reported with its path and the reason,
  // never as a finished export.
  void uncreatableFileIsReported() {
    Harness h;
    h.start();
    const QString path = h.qpath("no-such-folder/out.txt");
    // The same path in a missing folder is queued once per export button.
    h.saveFile.answers << path << path;
    h.button("按钮导出保存")->click();
    h.button("按钮查找导出")->click();
    QCOMPARE(h.messages.shown.size(), std::size_t{2});
    for (const ShownMessage& m : h.messages.shown) {
      QCOMPARE(m.title, QStringLiteral(u"信息："));
      QVERIFY2(m.text.startsWith(QStringLiteral(u"无法创建导出文件：") + h.shownPath("no-such-folder/out.txt")),
               qPrintable(m.text));
      // The reason must follow its label, not leave it empty.
      QVERIFY2(m.text.contains(QStringLiteral(u"原因：")) && !m.text.endsWith(QStringLiteral(u"原因：")),
               qPrintable(m.text));
    }
    QCOMPARE(h.button("按钮查找导出")->text(), QStringLiteral(u"开始查找并导出保存"));
  }

  // Neither export writes over a letter file, under any name that leads to
  // one: the search would read what it has just cut.
  void exportsRefuseTheLetterFiles() {
    Harness h;
    h.start();
    h.button("按钮开始查找")->click();
    // The search opens the letter files first; the store-category A.txt is refused just the same.
    const std::string letterFile = h.runDir() + "/商品词/A.txt", otherCategory = h.runDir() + "/店铺词/A.txt";
    const std::string before = kx::test::readFile(letterFile), otherBefore = kx::test::readFile(otherCategory);
    // A path through .. that leads back to the same letter file must be refused as well.
    QStringList paths = {QString::fromStdString(letterFile), QString::fromStdString(otherCategory),
                         QString::fromStdString(h.runDir() + "/商品词/../商品词/A.txt")};
    // A symbolic link too, where the system lets the test make one (not under wine).
    std::error_code linkError;
    // The error_code overload reports failure instead of throwing, so the link is only tried when
    // it was made.
    std::filesystem::create_symlink(kx::test::fsPath(letterFile), kx::test::fsPath(h.path("link.txt")), linkError);
    if (!linkError) paths << h.qpath("link.txt");
    for (const QString& path : paths) {
      for (const char* button : {"按钮导出保存", "按钮查找导出"}) {
        h.messages.shown.clear();
        h.saveFile.answers << path;
        // Each path is refused by each button with one message that names the path as given, with
        // native separators.
        h.button(button)->click();
        QCOMPARE(h.messages.shown.size(), std::size_t{1});
        QCOMPARE(h.messages.shown[0].text, QStringLiteral(u"不能导出到关键词文件：") + QDir::toNativeSeparators(path) + QStringLiteral(u"\n请另选一个文件。"));
      }
    }
    // After all the refusals both letter files are unchanged byte for byte.
    QCOMPARE(kx::test::readFile(letterFile), before);
    QCOMPARE(kx::test::readFile(otherCategory), otherBefore);
  }

  // /dev/full takes the file open and fails every write, as a full disk does.
  void failedWritesAreReportedWithTheCountWritten() {
    // QSKIP ends the test where the device is absent.
    if (!QFile::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full here");
    Harness h;
    h.start();
    h.find<QRadioButton>("单选框全部输出")->click();
    h.find<QComboBox>("组合框字母索引")->setCurrentIndex(27);
    h.button("按钮开始查找")->click();
    // One answer per export button; the list holds all 5008 rows, so both exports have data to
    // write.
    h.saveFile.answers << QStringLiteral("/dev/full") << QStringLiteral("/dev/full");
    h.button("按钮导出保存")->click();
    h.button("按钮查找导出")->click();
    QCOMPARE(h.messages.shown.size(), std::size_t{2});
    for (const ShownMessage& m : h.messages.shown) {
      QVERIFY2(m.text.startsWith(QStringLiteral(u"导出失败：/dev/full")), qPrintable(m.text));
      // The first write already fails, so each message reports a count of zero.
      QVERIFY2(m.text.endsWith(QStringLiteral(u"已写入 0 个关键词。")), qPrintable(m.text));
    }
  }

  // A letter file cut short during a run: both searches end by saying what
  // the result lacks, naming the file, instead of a count that looks whole.
  void aReadErrorMakesBothSearchesSayTheResultIsIncomplete() {
    // Each button gets a fresh harness, so the message count and the shortened file do not carry
    // over from the other pass.
    for (const char* button : {"按钮开始查找", "按钮查找导出"}) {
      Harness h;
      h.start();
      h.find<QRadioButton>("单选框全部输出")->click();
      const std::string letterFile = h.runDir() + "/商品词/A.txt";
      // Cutting the letter file to 2000 bytes makes the store end partway through the words it
      // counts.
      std::filesystem::resize_file(kx::test::fsPath(letterFile), 2000);
      h.saveFile.answers << h.qpath("out.txt");
      h.button(button)->click();
      QCOMPARE(h.messages.shown.size(), std::size_t{1});
      const QString text = h.messages.shown[0].text;
      // The list search reports an incomplete result; the search export reports an incomplete file
      // named by its path.
      QVERIFY2(text.startsWith(QStringLiteral(u"查询结果不完整。")) ||
                   text.startsWith(QStringLiteral(u"导出的文件不完整：") + h.shownPath("out.txt")),
               qPrintable(text));
      QVERIFY2(text.contains(QDir::toNativeSeparators(QString::fromStdString(letterFile))), qPrintable(text));
      // Fewer than the 5003 words counted under A were matched.
      QVERIFY(h.state.matchCount < 5003);
    }
  }
};

KX_REGISTER_TEST_CLASS(ExportTest);

}  // namespace kx::app::test

#include "export_test.moc"
