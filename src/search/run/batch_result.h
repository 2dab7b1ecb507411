// What a batch run found, kept for listing and exporting after it: every
// matching keyword once, in store order, in one byte arena, and the queries
// that found each, as the run handed them on. A million matches cost their
// bytes plus 8 bytes each and 4 per query that found them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "search/run/batch_run.h"
#include "search/run/keyword_list.h"

namespace kx {

class BatchResult : public BatchSink {
 public:
  BatchResult();
  ~BatchResult() override;
  BatchResult(const BatchResult&) = delete;
  BatchResult& operator=(const BatchResult&) = delete;

  void add(std::string_view keyword, std::span<const std::uint32_t> queries) override;
  bool wantsProgress() const override { return true; }
  void progress(const BatchProgress& p) override;
  bool stopRequested() const override { return stop_.load(std::memory_order_relaxed); }

  // Asks a run that fills this result to stop; safe from any thread.
  void requestStop() { stop_.store(true, std::memory_order_relaxed); }
  // The run's progress so far; safe from any thread while it runs.
  BatchProgress progressNow() const;

  // The rest may be used only while no run fills the result.

  // Every matching keyword once (GBK), in store order.
  const KeywordList& keywords() const { return keywords_; }

  // Positions in keywords() of the keywords that any query marked in picked
  // (indexed by query) found, ascending.
  std::vector<std::uint32_t> keywordsOf(const std::vector<bool>& picked) const;

  // Hands every keyword to visit with the queries that found it, ascending,
  // in store order, as the run handed them on. The views are valid during
  // the call only.
  void replay(const std::function<void(std::string_view, std::span<const std::uint32_t>)>& visit) const;

 private:
  class IdLog;
  // Calls visit(k, ids) for every keyword position k.
  template <typename Visit>
  void walk(Visit&& visit) const;

  KeywordList keywords_;
  std::unique_ptr<IdLog> ids_;  // per keyword: the number of queries, then their indexes
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> bytesRead_{0}, bytesTotal_{0};
  std::atomic<std::int64_t> keywordsRead_{0}, matches_{0};
  std::atomic<int> filesDone_{0}, filesTotal_{0};
};

}  // namespace kx
