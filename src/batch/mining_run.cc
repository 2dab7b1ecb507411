/*
 * Takes ownership of the search, matchers and exclude words, then points the search at its own
 * copies, so the thread reads only what the run owns. The destructor stops and joins the thread
 * before any of these go.
 */
#include "batch/mining_run.h"

namespace kx::batch {

MiningRun::MiningRun(const std::string& runDir, BatchSearch search,
                     std::vector<std::unique_ptr<RegexMatcher>> matchers, std::vector<std::string> excludeWords,
                     QObject* parent)
    : QObject(parent), search_(std::move(search)), matchers_(std::move(matchers)), exclude_(std::move(excludeWords)) {
  store_.openStore(runDir);
  // An empty word list gives a null exclude pointer, which means nothing is excluded.
  search_.exclude = exclude_.empty() ? nullptr : &exclude_;
  search_.matchers.clear();
  for (auto& m : matchers_) search_.matchers.push_back(m.get());
}

MiningRun::~MiningRun() {
  stop();
  thread_.join();
}

void MiningRun::start() {
  thread_.start(this, [this] { outcome_ = runBatch(store_, search_, *result_); }, [this] { Q_EMIT finished(); });
}

}  // namespace kx::batch
