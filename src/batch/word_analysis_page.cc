/*
 * Counts the words of a set of keywords on a worker thread and shows the result in a table and a
 * bar chart, which both point at the one WordCounts the page owns. Both analyse overloads end up
 * in count. count stops any running count, loads the word table once, and starts a thread that
 * feeds each keyword to a WordCounter, strips the root words and queues show back to the page's
 * thread. show joins the thread, hands the new counts to the model and chart, and enables export.
 * Export then writes the model's rows to CSV or XLSX.
 */
#include "batch/word_analysis_page.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "app/gbk_qt.h"
#include "batch/export_target.h"
#include "batch/word_bar_chart.h"
#include "batch/word_count_model.h"
#include "sheet/table_writer.h"

namespace kx::batch {

WordAnalysisPage::WordAnalysisPage(const BatchContext& context, QWidget* parent)
    : QWidget(parent), context_(context), model_(new WordCountModel(this)), chart_(new WordBarChart) {
  chart_->setObjectName(QStringLiteral(u"词根图"));
  view_ = new QTableView;
  view_->setObjectName(QStringLiteral(u"词根表"));
  view_->setModel(model_);
  view_->verticalHeader()->hide();
  view_->horizontalHeader()->setStretchLastSection(true);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  summary_ = new QLabel(QStringLiteral(u"还没有分析。"));
  summary_->setObjectName(QStringLiteral(u"词根统计"));
  exportCsv_ = new QPushButton(QStringLiteral(u"导出 CSV"));
  exportCsv_->setObjectName(QStringLiteral(u"按钮导出CSV"));
  exportXlsx_ = new QPushButton(QStringLiteral(u"导出 Excel"));
  exportXlsx_->setObjectName(QStringLiteral(u"按钮导出Excel"));
  // The export buttons stay disabled until show receives counts holding at least one word.
  for (QPushButton* b : {exportCsv_, exportXlsx_}) b->setEnabled(false);
  connect(exportCsv_, &QPushButton::clicked, this, [this] { exportCommand(false); });
  connect(exportXlsx_, &QPushButton::clicked, this, [this] { exportCommand(true); });

  auto* top = new QHBoxLayout;
  top->addWidget(summary_, 1);
  top->addWidget(exportCsv_);
  top->addWidget(exportXlsx_);
  auto* split = new QSplitter;
  split->addWidget(view_);
  split->addWidget(chart_);
  // Index 1 is the chart, so the chart takes the extra width when the splitter grows.
  split->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(split, 1);
}

// The worker captures this, so it must be stopped and joined before any member it uses is
// destroyed.
WordAnalysisPage::~WordAnalysisPage() { abandon(); }

void WordAnalysisPage::abandon() {
  // giveUp_ is null until the first count starts.
  if (giveUp_) giveUp_->store(true);
  // The join blocks the page's thread until the worker reaches its next flag check (every 4096
  // keywords) or finishes.
  if (thread_.joinable()) thread_.join();
}

void WordAnalysisPage::analyse(std::vector<std::string> keywords, std::vector<std::string> roots) {
  // The keywords move into a shared_ptr held by the lambda, so they stay alive for as long as the
  // thread reads them, even after this call returns.
  auto owned = std::make_shared<const std::vector<std::string>>(std::move(keywords));
  count(owned->size(), [owned](std::size_t i) { return std::string_view((*owned)[i]); }, std::move(roots));
}

void WordAnalysisPage::analyse(std::shared_ptr<const BatchResult> found, std::vector<std::string> roots) {
  // A null result gives size 0, so the lambda that dereferences found is never called and the
  // counts come out empty.
  const std::size_t size = found ? found->keywords().size() : 0;
  count(size, [found](std::size_t i) { return found->keywords().at(i); }, std::move(roots));
}

void WordAnalysisPage::count(std::size_t size, std::function<std::string_view(std::size_t)> keyword,
                             std::vector<std::string> roots) {
  // Assigning to a joinable std::thread calls std::terminate, so the old thread must be joined
  // first. Setting its flag also drops any result it already queued.
  abandon();
  // The table loads only once. If loading fails, table_ stays null and the next call tries again.
  if (!table_) {
    std::string error;
    table_ = WordTable::loadBesideProgram(&error);
    if (!table_) {
      context_.messages.warning(this, boxTitle(),
                                QStringLiteral(u"无法分析词根：%1。请重新解压程序。").arg(QString::fromStdString(error)));
      return;
    }
  }
  summary_->setText(QStringLiteral(u"正在分析 %1 个关键词的词根...").arg(size));
  // Each count gets a fresh flag. An abandoned count keeps its own flag, already set to true, so
  // its late result is ignored.
  giveUp_ = std::make_shared<std::atomic<bool>>(false);
  // table_ and giveUp_ are captured by value, so a later count reassigning them cannot free what
  // this thread is using.
  thread_ = std::thread([this, table = table_, giveUp = giveUp_, size, keyword = std::move(keyword),
                         roots = std::move(roots)] {
    WordCounter counter(*table, 0);
    for (std::size_t i = 0; i < size; ++i) {
      // The flag is read only at i = 0, 4096, 8192 and so on, which keeps atomic loads rare. A
      // count that gives up returns without posting anything.
      if (i % 4096 == 0 && giveUp->load()) return;
      counter.add(keyword(i));
    }
    // The counts are held in a shared_ptr so the queued lambda can carry them and show can move
    // out of them.
    auto counts = std::make_shared<WordCounts>(counter.finish());
    removeWordsOf(*table, roots, *counts);
    // Queued to the page's thread; dropped if the page is gone by then.
    QMetaObject::invokeMethod(
        this, [this, giveUp, counts, rootsLeftOut = !roots.empty()] {
          // The flag is checked again on the page's thread: if abandon ran after the post but
          // before delivery, the flag is true and the result is discarded.
          if (!giveUp->load()) show(std::move(*counts), rootsLeftOut);
        },
        Qt::QueuedConnection);
  });
}

void WordAnalysisPage::show(WordCounts counts, bool rootsLeftOut) {
  // The worker has already posted, so this join only waits for its lambda to return.
  if (thread_.joinable()) thread_.join();
  // The model and chart both keep a raw pointer to counts_, so they are detached before counts_ is
  // overwritten and reattached afterwards.
  model_->setCounts(nullptr);
  chart_->setCounts(nullptr);
  counts_ = std::move(counts);
  model_->setCounts(&counts_);
  chart_->setCounts(&counts_);
  view_->resizeColumnsToContents();
  summary_->setText(QStringLiteral(u"%1 个关键词，%2 个词%3")
                        .arg(counts_.keywords)
                        .arg(counts_.words.size())
                        .arg(rootsLeftOut ? QStringLiteral(u"（不含词根本身）") : QString()));
  for (QPushButton* b : {exportCsv_, exportXlsx_}) b->setEnabled(!counts_.words.empty());
  Q_EMIT analysed();
}

void WordAnalysisPage::exportCommand(bool xlsx) {
  // exportCommand is public, so it guards calls made when nothing has been counted.
  if (counts_.words.empty()) return;
  const QString path = context_.dialogs.askSaveFile(
      this, QStringLiteral(u"导出词根"), xlsx ? QStringLiteral(u"Excel 工作簿 (*.xlsx)") : QStringLiteral(u"CSV 文件 (*.csv)"),
      xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv"));
  // An empty path means the dialog was cancelled.
  if (path.isEmpty() || refuseLetterFile(context_, this, path)) return;
  Table table;
  table.headings = {"词", "关键词数", "占比(%)"};
  // While the model points at counts_, rowCount equals counts_.words.size(), so each row indexes
  // words directly.
  for (int row = 0; row < model_->rowCount(); ++row) {
    const WordCount& w = counts_.words[row];
    // The share is given as a percentage with two decimals: 0.123456 becomes 1234.56, which rounds
    // to 1235, then 12.35.
    table.rows.push_back({app::gbkToQString(w.word).toStdString(), static_cast<double>(w.keywords),
                          std::round(10000 * model_->share(row)) / 100});
  }
  std::string error;
  const std::string file = app::filePathBytes(path);
  // On failure, error holds the reason that is shown in the warning below.
  const bool done = xlsx ? writeXlsxTable(file, table, "词根", &error) : writeCsvTable(file, table, &error);
  const QString shown = QDir::toNativeSeparators(path);
  if (!done) {
    context_.messages.warning(this, boxTitle(),
                              QStringLiteral(u"导出失败：%1\n原因：%2").arg(shown, QString::fromStdString(error)));
    return;
  }
  context_.messages.information(this, boxTitle(),
                                QStringLiteral(u"已导出 %1 个词到：\n%2").arg(counts_.words.size()).arg(shown));
}

}  // namespace kx::batch
