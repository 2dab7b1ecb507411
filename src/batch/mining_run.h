// One mining run on a thread of its own, so the window stays responsive: it
// owns what the run reads (its store, queries, patterns, words to leave out)
// and the result it fills, and says when it is done.
#pragma once

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "batch/background_thread.h"
#include "search/match/regex/regex_matcher.h"
#include "search/run/batch_result.h"
#include "search/run/batch_run.h"
#include "search/scan/exclude_words.h"
#include "search/store/keyword_store.h"

namespace kx::batch {

class MiningRun : public QObject {
  Q_OBJECT

 public:
  // matchers: one per query in wildcard and regex modes, their patterns set.
  MiningRun(const std::string& runDir, BatchSearch search, std::vector<std::unique_ptr<RegexMatcher>> matchers,
            std::vector<std::string> excludeWords, QObject* parent = nullptr);
  // Stops the run and waits for its thread.
  ~MiningRun() override;

  // Starts the thread; finished() follows on the caller's thread.
  void start();
  // Asks the run to stop; it ends at its next block (within a few ms).
  void stop() { result_->requestStop(); }
  bool running() const { return thread_.running(); }

  // Safe while it runs.
  BatchProgress progress() const { return result_->progressNow(); }
  // After finished().
  const BatchResult& result() const { return *result_; }
  // The same, for a reader that may outlive the run (a word count going on).
  std::shared_ptr<const BatchResult> sharedResult() const { return result_; }
  const BatchOutcome& outcome() const { return outcome_; }
  const BatchSearch& search() const { return search_; }

 Q_SIGNALS:
  void finished();

 private:

  KeywordStore store_;
  BatchSearch search_;
  std::vector<std::unique_ptr<RegexMatcher>> matchers_;
  ExcludeWords exclude_;
  std::shared_ptr<BatchResult> result_ = std::make_shared<BatchResult>();
  BatchOutcome outcome_;
  BackgroundThread thread_;  // last: it ends before what the run uses
};

}  // namespace kx::batch
