// Saving the settings: the save command, the close box, Esc, and a close
// while a long command runs.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "app/keyword_list_model.h"
#include "app_harness.h"
#include "config/config_store.h"
#include "support/test_util.h"
#include "test_registry.h"

namespace kx::app::test {

class SettingsCloseTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Choices made in the window are written when it closes; a second start over the same folder
  // restores each of them.
  void closeAndRestartBringTheChoicesBack() {
    Harness h;
    MainWindow& w = h.start();
    h.find<QComboBox>("组合框词源")->setCurrentIndex(1);
    h.find<QComboBox>("组合框字母索引")->setCurrentIndex(26);
    h.find<QRadioButton>("单选框正则表达式")->click();
    h.find<QLineEdit>("编辑框关键词")->setText(QStringLiteral(u"店$"));
    w.close();
    // 26 is the 0-9 entry of the letter box.
    QVERIFY(h.iniText().find("字母索引=26") != std::string::npos);

    h.start();
    QCOMPARE(h.find<QComboBox>("组合框词源")->currentIndex(), 1);
    QCOMPARE(h.find<QComboBox>("组合框字母索引")->currentIndex(), 26);
    QVERIFY(h.find<QRadioButton>("单选框正则表达式")->isChecked());
    QVERIFY(!h.find<QRadioButton>("单选框匹配左边")->isChecked());
    QCOMPARE(h.find<QLineEdit>("编辑框关键词")->text(), QStringLiteral(u"店$"));
    // Only 7 号店 starts with a digit among the store words, hence a count of 1.
    QCOMPARE(h.title(), QStringLiteral(u"店铺词的 0-9 索引下有 1 个关键词"));
  }

  void firstSaveWritesTheElevenLines() {
    Harness h;
    h.start();
    // On a fresh folder the save link writes the defaults: keyword 阿, left match true, letter 0,
    // source 0. That is eleven lines with the section header, and no CR LF after the last one.
    QTest::mouseClick(h.find<QWidget>("超级链接框保存"), Qt::LeftButton);
    QCOMPARE(h.messages.shown.size(), std::size_t{1});
    QCOMPARE(h.messages.shown[0].title, QStringLiteral(u"信息："));
    QCOMPARE(h.messages.shown[0].text, QStringLiteral(u"保存完毕！"));
    QCOMPARE(h.iniText(),
             std::string("[基本配置]\r\n关键词=阿\r\n正则表达式=假\r\n匹配左边=真\r\n匹配右边=假\r\n匹配中间=假\r\n"
                         "模糊首拼=假\r\n全部输出（不需要输入关键字）=假\r\n通配符 *=假\r\n字母索引=0\r\n词源=0"));
    // The store stays open after a save.
    h.button("按钮开始查找")->click();
    // The three 阿 rows are still found after the save.
    QCOMPARE(h.window().listModel().rowCount(), 3);
  }

  // Another holder of Kestrix.ini keeps this window's writes out of it: the
  // save command says so instead of "保存完毕！".
  void saveThatCannotReachTheFileIsReported() {
    Harness h;
    // holder opens the file first and keeps it, so the window's store cannot write there.
    ConfigStore holder;
    QVERIFY(holder.open(h.path("Kestrix.ini"), StorageMode::DiskFile));
    h.start();
    // The picture-box save control leads to the same save as the link.
    QTest::mouseClick(h.find<QWidget>("图片框保存"), Qt::LeftButton);
    QVERIFY(!h.messages.shown.empty());
    const ShownMessage& last = h.messages.shown.back();
    QCOMPARE(last.title, QStringLiteral(u"信息："));
    QVERIFY2(last.text.startsWith(QStringLiteral(u"配置未能保存：")), qPrintable(last.text));
    QVERIFY(last.text.contains(h.shownPath("Kestrix.ini")));
  }

  // Settings that cannot reach the file as the window closes (a second copy
  // of the program holds it) are reported, once, instead of being lost unseen.
  void closeThatCannotSaveIsReportedOnce() {
    Harness h;
    ConfigStore holder;
    // A second store holds the settings file, as another running copy would.
    QVERIFY(holder.open(h.path("Kestrix.ini"), StorageMode::DiskFile));
    MainWindow& w = h.start();
    w.show();
    h.find<QLineEdit>("编辑框关键词")->setText(QStringLiteral(u"保温"));
    // The changed keyword cannot be written, so the close reports it in exactly one message naming
    // the settings path.
    w.close();
    QCOMPARE(h.messages.shown.size(), std::size_t{1});
    QCOMPARE(h.messages.shown[0].title, QStringLiteral("Kestrix"));
    QVERIFY2(h.messages.shown[0].text.startsWith(QStringLiteral(u"这次的设置没有保存：")),
             qPrintable(h.messages.shown[0].text));
    QVERIFY(h.messages.shown[0].text.contains(h.shownPath("Kestrix.ini")));
  }

  void escapeClosesAndSaves() {
    Harness h;
    MainWindow& w = h.start();
    w.show();
    // The window is exposed and active before Esc, as it would be under a user.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    h.find<QLineEdit>("编辑框关键词")->setText(QStringLiteral(u"保温"));
    QTest::keyClick(&w, Qt::Key_Escape);
    // Esc hides the window, and the typed keyword reaches the file, so the same close-and-save
    // path runs.
    QVERIFY(!w.isVisible());
    QVERIFY(h.iniText().find("关键词=保温") != std::string::npos);
  }

  // Closing during a run: the settings are saved, the run stops, and the
  // letter files close only after it has finished with them.
  void closeDuringAListSearch() {
    Harness h;
    MainWindow& w = h.start();
    w.show();
    h.find<QRadioButton>("单选框全部输出")->click();
    h.find<QComboBox>("组合框字母索引")->setCurrentIndex(27);
    bool storeOpenAfterClose = false;
    // Closes once 100 rows are listed. Right after close the letter file must still be open,
    // because the run has not yet finished with it.
    WhileRunning closer([&] {
      if (w.listModel().keywords().size() < 100) return false;
      w.close();
      storeOpenAfterClose = h.store().letterFile(KeywordCategory::ProductWords, 1) != nullptr;
      return true;
    });
    h.button("按钮开始查找")->click();
    QVERIFY(storeOpenAfterClose);
    QVERIFY(!w.isVisible());
    // The run stopped short of all 5008 rows, and once click returns the letter file is closed and
    // the 全部输出 choice has been saved.
    QVERIFY(w.listModel().rowCount() < 5008);
    QVERIFY(h.store().letterFile(KeywordCategory::ProductWords, 1) == nullptr);
    QVERIFY(h.iniText().find("全部输出（不需要输入关键字）=真") != std::string::npos);
  }

  void closeDuringASearchExportKeepsTheFile() {
    Harness h;
    MainWindow& w = h.start();
    w.show();
    h.find<QRadioButton>("单选框全部输出")->click();
    h.find<QComboBox>("组合框字母索引")->setCurrentIndex(27);
    h.saveFile.answers << h.qpath("closing.txt");
    // Closes the window once 300 matches have been counted, while the export is still writing.
    WhileRunning closer([&] {
      if (h.state.matchCount < 300) return false;
      w.close();
      return true;
    });
    h.button("按钮查找导出")->click();
    QVERIFY(!w.isVisible());
    const std::vector<std::string> lines = exportedLines(h.path("closing.txt"));
    QVERIFY(lines.size() >= 300 && lines.size() < 5008);
    // The file keeps every match counted before the close.
    QCOMPARE(lines.size(), static_cast<std::size_t>(h.state.matchCount));
    QVERIFY(h.messages.shown.empty());  // nobody is left to read a completion message
    QVERIFY(h.store().letterFile(KeywordCategory::ProductWords, 1) == nullptr);
  }

  void closeWhileTheDialogIsOpenWritesNothing() {
    Harness h;
    MainWindow& w = h.start();
    w.show();
    h.saveFile.answers << h.qpath("never.txt");
    // The window closes while the save dialog is up, so the queued path must never be written.
    h.saveFile.whileOpen = [&] { w.close(); };
    h.button("按钮导出保存")->click();
    QVERIFY(!w.isVisible());
    QVERIFY(!QFile::exists(h.qpath("never.txt")));
    // The close still writes the settings even though the export did not run.
    QVERIFY(h.iniText().find("[基本配置]") != std::string::npos);
  }
};

KX_REGISTER_TEST_CLASS(SettingsCloseTest);

}  // namespace kx::app::test

#include "settings_close_test.moc"
