// The 批量挖词 page: root words and words to leave out, a run over the store
// on a thread of its own, the table of counts per root word, the keywords of
// the picked words, and the exports. The form is built in mining_form.cc,
// the exports live in mining_exports.cc.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_context.h"

namespace kx {
class BatchResult;
}

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace kx::batch {

class MemberListModel;
class MiningRun;
class RootTableModel;
class WordListBox;

class MiningPage : public QWidget {
  Q_OBJECT

 public:
  explicit MiningPage(const BatchContext& context, QWidget* parent = nullptr);
  ~MiningPage() override;

  // Whether a run is going on.
  bool running() const;
  // Stops a run that is going on and waits for its thread (a few ms).
  void stopRun();
  // Whether another page is rebuilding the store; a run does not start then.
  void setStoreBusy(std::function<bool()> busy) { storeBusy_ = std::move(busy); }

  // The commands of the page's buttons.
  void startCommand();
  void stopCommand();
  void exportUnionCommand();
  // The count table as shown (the union below) into a .xlsx or a .csv file.
  void exportTableCommand(bool xlsx);

  RootTableModel& table() { return *table_; }
  // Every keyword the last run found (GBK), in store order; none before the
  // first run or while one goes on.
  std::vector<std::string> foundKeywords() const;
  // The same without a copy: the last run's result, null before the first
  // run or while one goes on.
  std::shared_ptr<const BatchResult> foundResult() const;
  // The last run's root words (GBK) when they are plain text (left, middle
  // and right modes); none otherwise.
  std::vector<std::string> plainRoots() const;
  MemberListModel& memberList() { return *members_; }
  // The keywords the list shows (GBK): those of the picked root words, or
  // every one found when none is picked.
  std::vector<std::string> listedKeywords() const;
  // The root words whose keywords the list shows, when they are plain text
  // (see plainRoots).
  std::vector<std::string> listedRoots() const;

 Q_SIGNALS:
  // A run has ended (done, stopped or failed) and its result is shown.
  void runEnded();
  // The user asked for the words of the keywords listed (词根分析 button).
  void analysisAsked();

 private:
  void buildForm();
  void setRunning(bool running);
  void showProgress();
  void runFinished();
  void showPicked();
  // Warns about a store the run could not read whole; true when it found none of it.
  bool reportStoreFaults();

  BatchContext context_;
  std::function<bool()> storeBusy_;
  std::unique_ptr<MiningRun> run_;   // the run going on, or the last one, whose result is shown
  RootTableModel* table_;
  MemberListModel* members_;
  QElapsedTimer clock_;
  QTimer* progressTimer_;

  WordListBox* roots_ = nullptr;
  WordListBox* excludes_ = nullptr;
  QComboBox* category_ = nullptr;
  QComboBox* mode_ = nullptr;
  QComboBox* letter_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* stop_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* progressText_ = nullptr;
  QTableView* tableView_ = nullptr;
  QLabel* unionText_ = nullptr;
  QLabel* listTitle_ = nullptr;
  QPushButton* exportUnion_ = nullptr;
  QPushButton* exportCsv_ = nullptr;
  QPushButton* exportXlsx_ = nullptr;
  QPushButton* analyse_ = nullptr;
};

}  // namespace kx::batch
