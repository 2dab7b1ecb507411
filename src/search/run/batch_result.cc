/*
 * Keeps a batch run's matches for later use. add appends each keyword to keywords_ and its query
 * indexes to an IdLog run, so the k-th run always belongs to the keyword at position k. walk
 * numbers the runs in order, and keywordsOf and replay use that number. progress and progressNow
 * pass each counter through its own relaxed atomic, so a reader may see fields taken from
 * different calls.
 */
#include "search/run/batch_result.h"

#include <algorithm>
#include <cstring>

namespace kx {

// A growing array of 32-bit values in chunks, so growing never copies: a
// keyword's run (its count and its query indexes) always lies in one chunk.
class BatchResult::IdLog {
 public:
  // A run takes ids.size() + 1 values, its count first (3 ids need 4 values). When the last chunk
  // has too little room, a new chunk of 1 << 20 values, or of the run's size if larger, is
  // started. The old chunk's tail is left unused, so a run never splits.
  void append(std::span<const std::uint32_t> ids) {
    const std::size_t need = ids.size() + 1;
    if (chunks_.empty() || chunks_.back().size - chunks_.back().used < need) {
      Chunk chunk;
      chunk.size = std::max(kChunkValues, need);
      chunk.values.reset(new std::uint32_t[chunk.size]);
      chunks_.push_back(std::move(chunk));
    }
    Chunk& chunk = chunks_.back();
    chunk.values[chunk.used] = static_cast<std::uint32_t>(ids.size());
    // An empty span's data pointer may be null, which memcpy must not get even for zero bytes;
    // such a run is just a count of 0.
    if (!ids.empty()) std::memcpy(&chunk.values[chunk.used + 1], ids.data(), ids.size() * sizeof(std::uint32_t));
    chunk.used += need;
  }

  // Calls visit(ids) for every run, in order.
  template <typename Visit>
  void forEach(Visit&& visit) const {
    for (const Chunk& chunk : chunks_) {
      // Runs are read back by their counts: at moves past n + 1 values and stops at used, so the
      // abandoned tail of each chunk is never read.
      for (std::size_t at = 0; at < chunk.used;) {
        const std::uint32_t n = chunk.values[at];
        visit(std::span<const std::uint32_t>(&chunk.values[at + 1], n));
        at += n + 1;
      }
    }
  }

 private:
  static constexpr std::size_t kChunkValues = std::size_t{1} << 20;
  struct Chunk {
    std::unique_ptr<std::uint32_t[]> values;
    std::size_t size = 0;
    std::size_t used = 0;
  };
  std::vector<Chunk> chunks_;
};

BatchResult::BatchResult() : ids_(std::make_unique<IdLog>()) {}
// Defined here, where IdLog is complete, because unique_ptr must see the full type to delete it.
BatchResult::~BatchResult() = default;

// Both appends happen once per call, so keyword positions and id runs stay in step.
void BatchResult::add(std::string_view keyword, std::span<const std::uint32_t> queries) {
  keywords_.append(keyword);
  ids_->append(queries);
}

void BatchResult::progress(const BatchProgress& p) {
  bytesRead_.store(p.bytesRead, std::memory_order_relaxed);
  bytesTotal_.store(p.bytesTotal, std::memory_order_relaxed);
  keywordsRead_.store(p.keywordsRead, std::memory_order_relaxed);
  matches_.store(p.matches, std::memory_order_relaxed);
  filesDone_.store(p.filesDone, std::memory_order_relaxed);
  filesTotal_.store(p.filesTotal, std::memory_order_relaxed);
}

BatchProgress BatchResult::progressNow() const {
  BatchProgress p;
  p.bytesRead = bytesRead_.load(std::memory_order_relaxed);
  p.bytesTotal = bytesTotal_.load(std::memory_order_relaxed);
  p.keywordsRead = keywordsRead_.load(std::memory_order_relaxed);
  p.matches = matches_.load(std::memory_order_relaxed);
  p.filesDone = filesDone_.load(std::memory_order_relaxed);
  p.filesTotal = filesTotal_.load(std::memory_order_relaxed);
  return p;
}

template <typename Visit>
void BatchResult::walk(Visit&& visit) const {
  // k matches keyword positions because add appends one keyword and one run each time.
  std::uint32_t k = 0;
  ids_->forEach([&](std::span<const std::uint32_t> ids) { visit(k++, ids); });
}

std::vector<std::uint32_t> BatchResult::keywordsOf(const std::vector<bool>& picked) const {
  std::vector<std::uint32_t> rows;
  walk([&](std::uint32_t k, std::span<const std::uint32_t> ids) {
    for (std::uint32_t id : ids) {
      // Ids past picked's end count as not picked. The return ends this keyword at its first
      // picked id, so a keyword is listed at most once, and rows come out ascending as walk visits
      // k in order.
      if (id < picked.size() && picked[id]) {
        rows.push_back(k);
        return;
      }
    }
  });
  return rows;
}

void BatchResult::replay(const std::function<void(std::string_view, std::span<const std::uint32_t>)>& visit) const {
  // at(k) finds the keyword that add stored alongside the k-th run.
  walk([&](std::uint32_t k, std::span<const std::uint32_t> ids) { visit(keywords_.at(k), ids); });
}

}  // namespace kx
