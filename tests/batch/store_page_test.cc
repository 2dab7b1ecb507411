// The 词库 page driven as a user would: a build adds to (or replaces) a
// category as kestrix-cli pack does, the mining page then finds the new
// keywords, and a failed or stopped build leaves the store byte for byte.
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>

#include "batch/root_table_model.h"
#include "batch/mining_page.h"
#include "batch/store_page.h"
#include "batch_harness.h"
#include "search/store/keyword_store.h"
#include "support/store_fixture.h"
#include "test_registry.h"

namespace kx::batch::test {
namespace {

const std::string kWords = "阿迪达斯 男鞋\n阿迪王\nNike 男式跑鞋\n男鞋 夏季\n";

// Adds a file through the page's button (a table's column is picked).
void addFile(Harness& h, const char* name, std::optional<ColumnPick> column = std::nullopt) {
  h.dialogs.column = column;
  h.dialogs.answers << h.qpath(name);
  h.button("按钮添加文件")->click();
}

// Clicks 开始 and waits for the build to end.
void build(Harness& h) {
  QSignalSpy ended(&h.window().storePage(), &StorePage::buildEnded);
  h.button("按钮建库开始")->click();
  if (h.window().storePage().running()) QVERIFY(ended.wait(20000));
}

}  // namespace

class StorePageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Adding and replacing give the store kestrix-cli pack gives, the report
  // says what was read and skipped, and a mining run finds the new keywords.
  void buildsAsThePackerDoes() {
    for (const char* mode : {"追加", "替换"}) {
      Harness h(kWords);
      kx::test::writeFile(h.path("new.txt"), "\xEF\xBB\xBF阿迪王\n新款男鞋\n新款男鞋\n鞋😀\n\n");
      kx::test::writeFile(h.path("new.csv"), "热度,关键词\r\n3,男鞋 夏季\r\n5,夏季男鞋\r\n");
      addFile(h, "new.txt");
      addFile(h, "new.csv", ColumnPick{"", 2});
      h.find<QRadioButton>(mode)->setChecked(true);
      build(h);
      QVERIFY2(h.messages.shown.isEmpty(), qPrintable(h.messages.shown.join(u'\n')));

      const std::string copy = h.path("copy");
      kx::test::writeFile(h.path("words.txt"), kWords);
      cli("pack --output " + copy + " --category product " + h.path("words.txt"));
      const std::string add = std::string(mode) == "追加" ? "--add " : "";
      cli("pack " + add + "--output " + copy + " --category product " + h.path("new.txt") + " --column 2 " +
          h.path("new.csv"));
      const std::string all = " --mode all --category product";
      QCOMPARE(cli("search --data " + h.data() + all), cli("search --data " + copy + all));
      QCOMPARE(cli("search --data " + h.data() + all + " --count"), std::string(add.empty() ? "5\n" : "6\n"));

      const QString report = h.find<QPlainTextEdit>("建库报告")->toPlainText();
      QVERIFY2(report.contains(QStringLiteral(u"读入 7 行（2 个文件），空行 1 行")), qPrintable(report));
      QVERIFY2(report.contains(QStringLiteral(u"new.txt：第 4 行")), qPrintable(report));
      if (!add.empty())
        QVERIFY2(report.contains(QStringLiteral(u"新加 2 个关键词，跳过重复 3 个；原有 4 个保留不变")), qPrintable(report));
      QCOMPARE(h.find<QTableWidget>("词库表")->item(kLetterFileCount, 0)->text(), QString(add.empty() ? "5" : "6"));

      h.window().pages().setCurrentIndex(0);
      h.setText("词根框", QStringLiteral(u"夏季男鞋"));
      h.run();
      QCOMPARE(h.window().miningPage().table().unionCount(), 1);
    }
  }

  // Whatever goes wrong, the store is left byte for byte with a message saying why.
  void aFailedOrStoppedBuildLeavesTheStore() {
    struct Case {
      const char* name;
      std::function<void(Harness&)> prepare;
      QString message;  // empty: no box (stopped)
    };
    const std::vector<Case> cases = {
        {"no file", [](Harness&) {}, QStringLiteral(u"请先添加关键词文件")},
        {"binary",
         [](Harness& h) {
           kx::test::writeFile(h.path("binary.txt"), std::string("MZ\x90\0\x03\0\0\0", 8));
           addFile(h, "binary.txt");
         },
         QStringLiteral(u"binary.txt 不是文本文件")},
        {"gone",
         [](Harness& h) {
           kx::test::writeFile(h.path("gone.txt"), "男鞋\n");
           addFile(h, "gone.txt");
           std::filesystem::remove(kx::test::fsPath(h.path("gone.txt")));
         },
         QStringLiteral(u"无法读入 gone.txt")},
        {"no keywords",
         [](Harness& h) {
           kx::test::writeFile(h.path("blank.txt"), " \n\n");
           addFile(h, "blank.txt");
           h.find<QRadioButton>("替换")->setChecked(true);
         },
         QStringLiteral(u"没有可用的关键词")},
        {"damaged letter file",
         [](Harness& h) {
           kx::test::writeFile(letterFilePath(h.data(), KeywordCategory::ProductWords, 3), "not ours");
           kx::test::writeFile(h.path("one.txt"), "男鞋\n");
           addFile(h, "one.txt");
         },
         QStringLiteral(u"已损坏")},
        {"stopped",
         [](Harness& h) {
           std::string big;
           for (int i = 0; i < 500000; ++i) big += "k" + std::to_string(i) + "\n";
           kx::test::writeFile(h.path("big.txt"), big);
           addFile(h, "big.txt");
           QObject::connect(h.button("按钮建库开始"), &QPushButton::clicked, h.button("按钮建库停止"),
                            &QPushButton::click, Qt::QueuedConnection);
         },
         {}},
    };
    for (const Case& c : cases) {
      Harness h(kWords);
      c.prepare(h);
      const auto before = kx::test::storeFiles(h.data());
      build(h);
      QCOMPARE(kx::test::storeFiles(h.data()), before);
      QCOMPARE(std::distance(std::filesystem::directory_iterator(kx::test::fsPath(h.data())),
                             std::filesystem::directory_iterator()),
               2);  // no staging folder left beside the category and its counts
      if (c.message.isEmpty()) {
        QVERIFY2(h.messages.shown.isEmpty(), c.name);
        QVERIFY2(h.find<QPlainTextEdit>("建库报告")->toPlainText().contains(QStringLiteral(u"已停止")), c.name);
      } else {
        QCOMPARE(h.messages.shown.size(), 1);
        QVERIFY2(h.messages.shown[0].contains(c.message), qPrintable(h.messages.shown[0]));
      }
    }
  }

  // No mining run starts while a build goes on, and closing the window stops
  // the build, leaving the store as it was.
  void miningWaitsAndClosingStops() {
    Harness h(kWords);
    std::string big;
    for (int i = 0; i < 500000; ++i) big += "k" + std::to_string(i) + "\n";
    kx::test::writeFile(h.path("big.txt"), big);
    addFile(h, "big.txt");
    const auto before = kx::test::storeFiles(h.data());
    h.setText("词根框", QStringLiteral(u"男鞋"));
    h.button("按钮建库开始")->click();
    QVERIFY(h.window().storePage().running());
    h.button("按钮开始")->click();
    QVERIFY(!h.window().miningPage().running());
    QCOMPARE(h.messages.shown.size(), 1);
    QVERIFY(h.messages.shown[0].contains(QStringLiteral(u"正在建库")));
    h.window().close();
    QVERIFY(!h.window().storePage().running());
    QCOMPARE(kx::test::storeFiles(h.data()), before);
  }

  // The view of a folder without a store says so.
  void aMissingStoreIsShown() {
    Harness h(kWords);
    std::filesystem::remove_all(kx::test::fsPath(h.data()));
    h.button("按钮刷新词库")->click();
    QVERIFY(h.find<QLabel>("词库文字")->text().contains(QStringLiteral(u"找不到词库")));
  }
};

KX_REGISTER_TEST_CLASS(StorePageTest);

}  // namespace kx::batch::test

#include "store_page_test.moc"
