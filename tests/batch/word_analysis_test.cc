// The 词根分析 page fed by a mining run, against kestrix-cli words on the same store.
#include <QComboBox>
#include <QImage>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include "batch/word_analysis_page.h"
#include "batch/word_bar_chart.h"
#include "batch/word_count_model.h"
#include "batch_harness.h"
#include "test_registry.h"

namespace kx::batch::test {

// Qt test class whose private slots QtTest runs as test functions; KX_REGISTER_TEST_CLASS below
// puts it in the shared registry.
class WordAnalysisTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The steps share state and must stay in order: the model pointer and the shown lambda are taken
  // once and reused after each later analysis refreshes the page.
  void showsAndExportsTheWordsOfWhatAMiningRunFound() {
    Harness h("阿迪达斯 男鞋\n耐克男鞋\n男鞋 夏季\n连衣裙 夏\n夏季连衣裙\nNike 男鞋\nNIKE男鞋\n调料\n");
    WordAnalysisPage& page = h.window().wordPage();
    // The spy is made before the run starts, so the first emission is not missed; each wait
    // returns true on the next emission within 20000 ms.
    QSignalSpy analysed(&page, &WordAnalysisPage::analysed);
    // The comparison below expects this choice to give the same words as the CLI's --mode middle.
    h.find<QComboBox>("匹配方式")->setCurrentIndex(1);
    h.setText("词根框", QStringLiteral(u"男鞋\n连衣裙"));
    h.run();
    QVERIFY(analysed.wait(20000));

    // The same two roots go to the CLI through --queries, and --root matches the page leaving the
    // root words out of its table.
    kx::test::writeFile(h.path("roots.txt"), "男鞋\n连衣裙\n");
    const std::string expected =
        cli("words --data " + h.data() + " --mode middle --root --queries " + h.path("roots.txt"));
    const auto* model = qobject_cast<WordCountModel*>(h.find<QTableView>("词根表")->model());
    // Renders every cell as tab-separated, newline-ended text, the shape the CLI prints, and reads
    // the model afresh on each call.
    const auto shown = [model] {
      std::string text;
      for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < WordCountModel::ColumnCount; ++column)
          text += model->data(model->index(row, column), Qt::DisplayRole).toString().toStdString() +
                  (column + 1 < WordCountModel::ColumnCount ? "\t" : "\n");
      }
      return QString::fromStdString(text);
    };
    QCOMPARE(shown(), QString::fromStdString(expected));

    // The chart paints a bar in the highlight colour for the most frequent word.
    auto* chart = h.find<WordBarChart>("词根图");
    // A fixed size, so the pixel count does not depend on the widget's default size.
    chart->resize(400, 300);
    const QImage image = chart->grab().toImage();
    // Only pixels exactly equal to the highlight colour count, so blended bar edges add nothing.
    const QRgb bar = chart->palette().color(QPalette::Highlight).rgb();
    int barPixels = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) barPixels += image.pixel(x, y) == bar;
    QVERIFY(barPixels > 100);

    // The answers are used in order: the CSV dialog takes the first path, the Excel dialog the
    // second.
    h.dialogs.answers << h.qpath("words.csv") << h.qpath("words.xlsx");
    h.button("按钮导出CSV")->click();
    h.button("按钮导出Excel")->click();
    const std::string csv = kx::test::readFile(h.path("words.csv"));
    // Seven of the eight keywords hold a root (调料 holds neither), so Nike 男鞋 and NIKE男鞋 give nike
    // 2 of 7 = 28.57; the file starts with a UTF-8 byte-order mark and uses CR LF.
    QVERIFY(csv.starts_with("\xEF\xBB\xBF词,关键词数,占比(%)\r\nnike,2,28.57\r\n夏季,2,28.57\r\n"));
    // An .xlsx file is a zip archive, which starts with the bytes PK.
    QVERIFY(kx::test::readFile(h.path("words.xlsx")).starts_with("PK"));
    QCOMPARE(h.messages.shown.filter(QStringLiteral("!")), QStringList());

    // The mining page's button counts the words of the picked root word's keywords alone.
    auto* roots = h.find<QTableView>("统计表");
    roots->selectRow(0);
    // Column 0 of the picked row is passed to the CLI as the single root.
    const QString picked = roots->model()->index(0, 0).data().toString();
    h.button("按钮词根分析")->click();
    QVERIFY(analysed.wait(20000));
    QCOMPARE(h.find<QTabWidget>("页")->currentWidget(), &page);
    QCOMPARE(shown(), QString::fromStdString(cli("words --data " + h.data() + " --mode middle --root " +
                                                 picked.toStdString())));

    // An empty set shows no words and offers no export.
    page.analyse({});
    QVERIFY(analysed.wait(20000));
    QCOMPARE(model->rowCount(), 0);
    QVERIFY(!h.button("按钮导出CSV")->isEnabled());
  }
};

KX_REGISTER_TEST_CLASS(WordAnalysisTest);

}  // namespace kx::batch::test

#include "word_analysis_test.moc"
