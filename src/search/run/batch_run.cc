/*
 * Runs a batch of queries over one category's letter files with a single block pipeline. runBatch
 * finds which files each query needs and builds one scanner for each stretch of files serving the
 * same queries. Before each file is read, it points FileScanner at that file's scanner. The
 * pipeline hands each block's matches, in block order, to BatchHandOn, which tallies per-query
 * counts, forwards keywords to the sink and reports progress. A sink's stop request is checked
 * before each file, after each block and while waiting for one.
 */
#include "search/run/batch_run.h"

#include "search/bytes/byte_scan.h"
#include "search/run/block_pipeline.h"
#include "search/scan/batch_scanner.h"

namespace kx {
namespace {

// Adds the blocks' matches to the outcome and hands them to the sink, in order.
class BatchHandOn : public BlockPipeline::Consumer {
 public:
  BatchHandOn(BatchSink& sink, BatchOutcome& outcome, BatchProgress& progress)
      : sink_(sink), outcome_(outcome), progress_(progress), counting_(sink.wantsProgress()) {}

  // queryEnds[i] is where keyword i's ids end in queryIds, and each keyword starts where the
  // previous one ended: ends 2, 5 give keyword 0 ids [0, 2) and keyword 1 ids [2, 5).
  bool handOn(std::string_view lines, const BlockMatches& matches) override {
    std::uint32_t from = 0;
    for (std::size_t i = 0; i < matches.keywords.size(); ++i) {
      const std::uint32_t to = matches.queryEnds[i];
      const std::span<const std::uint32_t> ids(matches.queryIds.data() + from, to - from);
      for (std::uint32_t id : ids) ++outcome_.counts[id];
      sink_.add(matches.keywords[i], ids);
      from = to;
    }
    outcome_.matches += static_cast<std::int64_t>(matches.keywords.size());
    progress_.bytesRead += lines.size();
    if (counting_) {
      // Counting line ends is an extra pass over the block, so it runs only for a sink that wants
      // progress.
      progress_.keywordsRead += static_cast<std::int64_t>(countLineEnds(lines));
      progress_.matches = outcome_.matches;
      sink_.progress(progress_);
    }
    // False makes the pipeline stop after this block.
    return !sink_.stopRequested();
  }

  bool waiting() override { return !sink_.stopRequested(); }

 private:
  BatchSink& sink_;
  BatchOutcome& outcome_;
  BatchProgress& progress_;
  const bool counting_;
};

// Lets one pipeline serve the whole run while the scanner changes from one
// letter file to the next (never while a file is being read).
class FileScanner : public BlockScanner {
 public:
  // Must be called before the pipeline scans. The pipeline constructor sets the worker count on
  // this wrapper before any scanner exists, so each new scanner gets the stored count here.
  void use(BlockScanner* scanner) {
    current_ = scanner;
    current_->setWorkers(workers_);
  }
  void setWorkers(int workers) override {
    workers_ = workers;
    if (current_) current_->setWorkers(workers);
  }
  // Requires use to have been called.
  void scan(std::string_view lines, BlockMatches& out, int worker) override { current_->scan(lines, out, worker); }

 private:
  BlockScanner* current_ = nullptr;
  int workers_ = 1;
};

// Compares ids only; ids index one query list, so equal ids mean equal queries.
bool sameQueries(const std::vector<BatchQuery>& a, const std::vector<BatchQuery>& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](const BatchQuery& x, const BatchQuery& y) { return x.id == y.id; });
}

}  // namespace

BatchOutcome runBatch(KeywordStore& store, const BatchSearch& search, BatchSink& sink) {
  BatchOutcome outcome;
  outcome.counts.assign(search.queries.size(), 0);

  // The queries each letter file serves: those whose single search reads it.
  std::vector<BatchQuery> perFile[kLetterFileCount + 1];
  std::vector<RegexMatcher*> matchersPerFile[kLetterFileCount + 1];
  // Index 0 of each array stays empty. A query whose letter is kAllIndex joins every file;
  // otherwise it joins only its own.
  for (std::uint32_t id = 0; id < search.queries.size(); ++id) {
    const int letter = searchLetter(search.mode, search.queries[id], search.letter);
    for (int i = 1; i <= kLetterFileCount; ++i) {
      if (letter != kAllIndex && letter != i) continue;
      perFile[i].push_back({id, search.queries[id]});
      // Keeps each file's matchers aligned with its queries, one per query.
      if (!search.matchers.empty()) matchersPerFile[i].push_back(search.matchers[id]);
    }
  }

  BatchProgress progress;
  std::uint64_t runBytes = 0;
  // Only files some query needs are counted; a missing file adds to filesTotal but no bytes.
  for (int i = 1; i <= kLetterFileCount; ++i) {
    if (perFile[i].empty()) continue;
    ++progress.filesTotal;
    if (const LetterFile* file = store.letterFile(search.category, i)) runBytes += file->length();
  }

  progress.bytesTotal = runBytes;
  BatchHandOn handOn(sink, outcome, progress);
  FileScanner fileScanner;
  // Built once for the whole run, with the run's total bytes, so helper threads serve every file.
  BlockPipeline pipeline(search.threads.threads, &fileScanner, search.threads.blockSize, runBytes,
                         search.threads.minSharedWork);
  std::unique_ptr<BlockScanner> scanner;
  int scannerFile = 0;
  for (int i = 1; i <= kLetterFileCount; ++i) {
    if (perFile[i].empty()) continue;
    if (sink.stopRequested()) {
      outcome.stopped = true;
      break;
    }
    LetterFile* file = store.letterFile(search.category, i);
    if (!file) {
      outcome.missingLetters.push_back(i);
      continue;
    }
    // Files that serve the same queries share one scanner (all of them, unless left or pinyin).
    if (!scanner || !sameQueries(perFile[i], perFile[scannerFile])) {
      // A file's matcher list is moved because it is taken at most once; files that reuse a
      // scanner leave theirs untouched.
      scanner = makeBatchScanner(search.mode, perFile[i], search.exclude, std::move(matchersPerFile[i]));
      fileScanner.use(scanner.get());
    }
    // The next file is compared with this file's queries, which are the current scanner's.
    scannerFile = i;
    const BlockPipeline::End end = pipeline.run(*file, handOn);
    // A stopped file does not count as done, and no later file is read.
    if (end == BlockPipeline::End::Stopped) {
      outcome.stopped = true;
      break;
    }
    // A read error still counts the file as done, keeping the matches found before the error.
    if (end == BlockPipeline::End::ReadError) outcome.unreadLetters.push_back(i);
    ++progress.filesDone;
    if (sink.wantsProgress()) sink.progress(progress);
  }
  return outcome;
}

}  // namespace kx
