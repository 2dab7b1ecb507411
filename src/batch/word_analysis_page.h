// The 词根分析 page: the words a set of keywords is made of, counted on a
// thread of its own, shown as a table and as a bar chart of the most
// frequent, and exported as .csv or .xlsx.
#pragma once

#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_context.h"
#include "search/run/batch_result.h"
#include "search/words/word_counter.h"

class QLabel;
class QPushButton;
class QTableView;

namespace kx::batch {

class WordBarChart;
class WordCountModel;

class WordAnalysisPage : public QWidget {
  Q_OBJECT

 public:
  explicit WordAnalysisPage(const BatchContext& context, QWidget* parent = nullptr);
  // Abandons a count going on and waits for its thread.
  ~WordAnalysisPage() override;

  // Counts the words of keywords (GBK) on a thread of its own, abandoning a
  // count going on; the table and the chart show them when analysed()
  // follows. The words of roots (GBK: the search's own query words, which
  // every keyword holds) are left out. A missing word table is reported in
  // a message box.
  void analyse(std::vector<std::string> keywords, std::vector<std::string> roots = {});
  // The same over every keyword of found (null: none), read in place on the
  // count's thread: a run's millions of keywords are not copied first.
  void analyse(std::shared_ptr<const BatchResult> found, std::vector<std::string> roots);

  // The counts shown (none before the first analysed()).
  const WordCounts& counts() const { return counts_; }

  // The commands of the export buttons.
  void exportCommand(bool xlsx);

 Q_SIGNALS:
  void analysed();

 private:
  // Joins the thread after telling it to give up.
  void abandon();
  void show(WordCounts counts, bool rootsLeftOut);
  // Counts the words of keyword(0) .. keyword(size - 1) on the count's thread.
  void count(std::size_t size, std::function<std::string_view(std::size_t)> keyword, std::vector<std::string> roots);

  BatchContext context_;
  std::shared_ptr<const WordTable> table_;  // loaded by the first count
  WordCounts counts_;
  std::thread thread_;
  std::shared_ptr<std::atomic<bool>> giveUp_;  // the running count's

  WordCountModel* model_;
  WordBarChart* chart_;
  QTableView* view_;
  QLabel* summary_;
  QPushButton* exportCsv_;
  QPushButton* exportXlsx_;
};

}  // namespace kx::batch
