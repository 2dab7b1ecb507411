// The mining page driven as a user would, against kestrix-cli on the same store.
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>
#include <cerrno>

#include "app/row_selection.h"
#include "batch/member_list_model.h"
#include "batch/mining_page.h"
#include "batch/root_table_model.h"
#include "batch_harness.h"
#include "platform/error_reason.h"
#include "test_registry.h"

namespace kx::batch::test {

namespace {

const std::string kWords =
    "阿迪达斯 男鞋\n阿迪王\nNike 男式跑鞋\nnike air\n3D眼镜\n男鞋 夏季\n连衣裙 夏\n夏季连衣裙\n韩版连衣裙\n"
    "耐克男鞋\n调料\n男式衬衫\n阿玛尼 手表\n";

// The rows of a list model as UTF-8 lines, each ending in LF (as kestrix-cli prints them).
std::string listed(const MemberListModel& model) {
  app::RowSelection all;
  if (model.rowCount() > 0) all.add(0, model.rowCount() - 1);
  const QString text = model.rowsText(all);
  return text.isEmpty() ? std::string() : text.toStdString() + "\n";
}

// The table as kestrix-cli --count prints it: word TAB count per row, then TAB union.
std::string tableTsv(const RootTableModel& table) {
  std::string out;
  for (int row = 0; row < table.rowCount(); ++row) {
    out += table.data(table.index(row, RootTableModel::WordColumn)).toString().toStdString() + "\t" +
           std::to_string(table.data(table.index(row, RootTableModel::CountColumn)).toLongLong()) + "\n";
  }
  return out + "\t" + std::to_string(table.unionCount()) + "\n";
}

}  // namespace

class MiningTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Every mode: the table, the union export and the picked rows' keywords are
  // what kestrix-cli finds on the same store.
  void everyModeAgreesWithTheCli() {
    struct Case {
      int mode;
      const char* cliMode;
      QString roots;
      QString excludes;
    };
    const std::vector<Case> cases = {
        {0, "left", QStringLiteral(u"阿迪\nnike\n3D\n阿\n"), {}},
        {1, "middle", QStringLiteral(u"男鞋\n连衣裙\n夏\n男鞋\n鞋"), QStringLiteral(u"韩版\n")},
        {2, "right", QStringLiteral(u"鞋\n裙\nair"), {}},
        {3, "pinyin", QStringLiteral(u"ad\nnx\nlyq"), {}},
        {4, "wildcard", QStringLiteral(u"*男*鞋\n阿*"), {}},
        {5, "regex", QStringLiteral(u"^[a-z]+\n鞋$\n\\d"), QStringLiteral(u"air")},
    };
    Harness h(kWords);
    for (const Case& c : cases) {
      h.find<QComboBox>("匹配方式")->setCurrentIndex(c.mode);
      h.setText("词根框", c.roots);
      h.setText("否定词框", c.excludes);
      h.run();
      kx::test::writeFile(h.path("roots.txt"), c.roots.toStdString());
      kx::test::writeFile(h.path("excludes.txt"), c.excludes.toStdString());
      const std::string args = "search --data " + h.data() + " --mode " + c.cliMode + " --queries " +
                               h.path("roots.txt") + (c.excludes.isEmpty() ? "" : " --exclude " + h.path("excludes.txt"));
      RootTableModel& table = h.window().miningPage().table();
      QCOMPARE(QString::fromStdString(tableTsv(table)), QString::fromStdString(cli(args + " --count")));

      h.dialogs.answers << h.qpath("union.txt");
      h.button("按钮导出合集")->click();
      cli(args + " --output " + h.path("cli-union.txt"));
      QCOMPARE(kx::test::readFile(h.path("union.txt")), kx::test::readFile(h.path("cli-union.txt")));
      QVERIFY(h.messages.shown.last().contains(QString::number(table.unionCount())));

      // Each row picked alone, then the first two together.
      auto* view = h.find<QTableView>("统计表");
      const MemberListModel& list = h.window().miningPage().memberList();
      for (int row = 0; row < table.rowCount(); ++row) {
        view->selectRow(row);
        const std::string word = table.data(table.index(row, 0)).toString().toStdString();
        kx::test::writeFile(h.path("one.txt"), word + "\n");
        QCOMPARE(listed(list), cli(args.substr(0, args.find(" --queries")) + " --queries " + h.path("one.txt") +
                                   (c.excludes.isEmpty() ? "" : " --exclude " + h.path("excludes.txt"))));
      }
      view->clearSelection();
      QCOMPARE(listed(list), cli(args));  // nothing picked: the union
    }
    QVERIFY(h.messages.shown.filter(QStringLiteral("!")).isEmpty());
  }

  void sortingKeepsEachWordWithItsCount() {
    Harness h(kWords);
    h.setText("词根框", QStringLiteral(u"调料\n男鞋\n连衣裙\n阿"));
    h.run();
    RootTableModel& table = h.window().miningPage().table();
    const std::string before = tableTsv(table);
    table.sort(RootTableModel::CountColumn, Qt::DescendingOrder);
    QCOMPARE(table.data(table.index(0, 0)).toString(), QStringLiteral(u"男鞋"));
    QCOMPARE(table.data(table.index(3, 0)).toString(), QStringLiteral(u"调料"));
    table.sort(RootTableModel::WordColumn, Qt::AscendingOrder);
    table.sort(-1, Qt::AscendingOrder);  // back to the list's order
    QCOMPARE(tableTsv(table), before);
  }

  // Bad input gets a message naming what is wrong, and no run.
  void badInputIsNamed() {
    struct Case {
      int mode;
      QString roots;
      QString message;
    };
    const std::vector<Case> cases = {
        {1, QString(), QStringLiteral(u"请先填写词根")},
        {1, QStringLiteral(u" \n\t\n"), QStringLiteral(u"请先填写词根")},
        {1, QStringLiteral(u"\n😀"), QStringLiteral(u"第 2 行含 GBK 无法表示的字符")},
        {5, QStringLiteral(u"鞋\n(男"), QStringLiteral(u"第 2 行“(男”，第 1 个字符：")},
    };
    Harness h(kWords);
    for (const Case& c : cases) {
      h.find<QComboBox>("匹配方式")->setCurrentIndex(c.mode);
      h.setText("词根框", c.roots);
      h.messages.shown.clear();
      h.run();
      QCOMPARE(h.messages.shown.size(), 1);
      QVERIFY2(h.messages.shown[0].contains(c.message), qPrintable(h.messages.shown[0]));
      QVERIFY(!h.window().miningPage().running());
    }
  }

  void aMissingStoreIsNamed() {
    Harness h(kWords);
    h.find<QComboBox>("类别")->setCurrentIndex(1);  // no store words were packed
    h.setText("词根框", QStringLiteral(u"鞋"));
    h.run();
    QCOMPARE(h.messages.shown.size(), 1);
    QVERIFY(h.messages.shown[0].contains(QStringLiteral(u"找不到词库")));
  }

  // A failed export says why and leaves the file under the chosen name as it was.
  void aFailedExportLeavesNoHalfFile() {
    Harness h(kWords);
    h.setText("词根框", QStringLiteral(u"鞋"));
    h.run();
    kx::test::writeFile(h.path("old.txt"), "old");
    h.dialogs.answers << h.qpath("missing/union.txt");
    h.button("按钮导出合集")->click();
    QVERIFY(h.messages.shown.last().contains(QStringLiteral(u"导出失败")));
    QVERIFY(h.messages.shown.last().contains(QString::fromStdString(kx::errorReason(ENOENT))));
    QVERIFY(!kx::fileExists(h.path("missing/union.txt")));

    // No export replaces one of the store's own letter files, by any name.
    const std::string letterFile = h.data() + "/商品词/X.txt", before = kx::test::readFile(letterFile);
    for (const char* button : {"按钮导出合集", "按钮导出统计表CSV"}) {
      h.dialogs.answers << QString::fromStdString(h.data() + "/商品词/../商品词/X.txt");
      h.button(button)->click();
      QVERIFY2(h.messages.shown.last().contains(QStringLiteral(u"不能导出到关键词文件")), button);
    }
    QCOMPARE(kx::test::readFile(letterFile), before);
  }

  // 停止 ends the run with what it found so far; closing the window during a
  // run stops it and waits for it.
  void stopAndCloseDuringARun() {
    std::string many;
    for (int i = 0; i < 300000; ++i) many += "keyword " + std::to_string(i) + "\n";
    Harness h(many);
    h.find<QComboBox>("匹配方式")->setCurrentIndex(5);
    h.setText("词根框", QStringLiteral("(\\d)\\1\\1\n^k.*7$\n"));
    QSignalSpy ended(&h.window().miningPage(), &MiningPage::runEnded);
    h.button("按钮开始")->click();
    QVERIFY(h.window().miningPage().running());
    QVERIFY(!h.button("按钮开始")->isEnabled());
    h.button("按钮停止")->click();
    QVERIFY(ended.wait(20000));
    QVERIFY(h.find<QLabel>("合计文字")->text().contains(QStringLiteral(u"已停止")));
    QVERIFY(h.button("按钮开始")->isEnabled());

    h.button("按钮开始")->click();
    QVERIFY(h.window().miningPage().running());
    h.window().close();
    QVERIFY(!h.window().miningPage().running());
  }
};

KX_REGISTER_TEST_CLASS(MiningTest);

}  // namespace kx::batch::test

#include "mining_test.moc"
