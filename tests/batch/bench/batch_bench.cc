// kx_batch_bench STORE_DIR LIST... : drives the batch tool's mining page
// offscreen over a full-size store and prints what a user waits for: for each
// root-word list (UTF-8, one a line), middle mode, the time from 开始 to the
// shown table (the median of three runs) with the peak memory so far; after
// the last list, the time from picking the row of the word with the most
// keywords to its shown keyword list. The word count that follows a run is
// waited for before the next run (not timed).
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "batch/batch_window.h"
#include "batch/member_list_model.h"
#include "batch/mining_page.h"
#include "batch/root_table_model.h"
#include "batch/word_analysis_page.h"
#include "config/config_store.h"

namespace {

class QuietMessages : public kx::app::MessageService {
 public:
  void information(QWidget*, const QString&, const QString& text) override { last = text; }
  void warning(QWidget*, const QString&, const QString& text) override { last = text; }
  QString last;
};

class NoDialogs : public kx::batch::FileDialogs {
 public:
  QString askSaveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString askOpenFile(QWidget*, const QString&, const QString&) override { return {}; }
  QString askFolder(QWidget*, const QString&) override { return {}; }
  std::optional<kx::batch::ColumnPick> askColumn(
      QWidget*, const QString&, const kx::TablePreview&,
      const std::function<std::optional<kx::TablePreview>(const std::string&)>&) override {
    return std::nullopt;
  }
};

// The peak resident size of this program (VmHWM; see tests/app/gui_bench.cc).
double peakRssMib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kB
  }
  return 0;
}

double seconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e9; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kx_batch_bench STORE_DIR LIST...\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir settingsDir;
  kx::ConfigStore store;
  store.open(settingsDir.filePath(QStringLiteral("batch.ini")).toStdString(), kx::StorageMode::DiskFile);
  kx::batch::BatchSettings settings(store);
  QuietMessages messages;
  NoDialogs dialogs;
  kx::batch::BatchWindow window(kx::batch::BatchContext{argv[1], messages, dialogs, settings});
  window.show();
  QCoreApplication::processEvents();
  kx::batch::MiningPage& page = window.miningPage();
  window.findChild<QComboBox*>(QStringLiteral(u"匹配方式"))->setCurrentIndex(1);  // 匹配中间

  for (int list = 2; list < argc; ++list) {
    QFile file(QString::fromLocal8Bit(argv[list]));
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "cannot read %s\n", argv[list]);
      return 2;
    }
    window.findChild<QPlainTextEdit*>(QStringLiteral(u"词根框"))->setPlainText(QString::fromUtf8(file.readAll()));
    std::vector<double> times;
    for (int run = 0; run < 3; ++run) {
      QEventLoop ended;
      QObject::connect(&page, &kx::batch::MiningPage::runEnded, &ended, &QEventLoop::quit);
      QElapsedTimer timer;
      timer.start();
      window.findChild<QPushButton*>(QStringLiteral(u"按钮开始"))->click();
      if (page.running()) ended.exec();
      window.grab();
      times.push_back(seconds(timer));
      // The word count that follows every run reads its result on a thread
      // of its own; it ends before the next timed run starts.
      QEventLoop counted;
      QObject::connect(&window.wordPage(), &kx::batch::WordAnalysisPage::analysed, &counted, &QEventLoop::quit);
      counted.exec();
    }
    std::sort(times.begin(), times.end());
    std::printf("list%d_words %d\nlist%d_union %lld\nlist%d_table_s %.3f\nlist%d_peak_rss_mib %.0f\n", list - 1,
                page.table().rowCount(), list - 1, static_cast<long long>(page.table().unionCount()), list - 1,
                times[1], list - 1, peakRssMib());
    if (!messages.last.isEmpty()) std::printf("message %s\n", messages.last.toUtf8().constData());
  }

  // The word with the most keywords: the table sorted by count, its first row.
  auto* view = window.findChild<QTableView*>(QStringLiteral(u"统计表"));
  view->sortByColumn(kx::batch::RootTableModel::CountColumn, Qt::DescendingOrder);
  QElapsedTimer timer;
  timer.start();
  view->selectRow(0);
  window.grab();
  std::printf("largest_member_rows %d\nlargest_member_list_s %.3f\n", page.memberList().rowCount(), seconds(timer));
  std::printf("peak_rss_mib %.0f\n", peakRssMib());
  window.close();
  return 0;
}
