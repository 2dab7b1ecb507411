// One search of the store: a request in, an outcome out; a host keeps the
// window (or the terminal) live while it runs.
//
// The flow of a run: request -> letter files (the chosen one or all 27; left
// and pinyin searches follow the query's first character) -> pipeline (the
// blocks of each file read and deciphered, on several threads: block_pipeline.h)
// -> scanner (the mode's test of every keyword of a block: scan/) -> hand-on
// (in store order, on the run's own thread, pumping the host and stopping when
// it asks) -> sink (list, file or count: result_sink.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "search/match/match_mode.h"
#include "search/run/block_pipeline.h"
#include "search/run/file_blocks.h"
#include "search/run/result_sink.h"
#include "search/store/keyword_store.h"

namespace kx {

class RegexMatcher;

// How many threads a run reads, deciphers and scans with. Whatever the
// number, the host and the sink are only called on the run's own thread, and
// matches reach the sink in store order.
struct RunThreads {
  int threads = 0;  // 1: the run's own thread alone; 0: every core
  std::size_t blockSize = kDefaultBlockSize;
  // The least work still ahead, in processor time, that the other threads
  // start for (see BlockPipeline); 0 starts them at once.
  std::chrono::microseconds minSharedWork = BlockPipeline::kMinSharedWork;
};

struct SearchRequest {
  MatchMode mode = MatchMode::MatchMiddle;
  std::string query;  // GBK, exactly as typed
  int letter = kAllIndex;  // 1..28 as chosen; left and pinyin follow the query instead (see searchLetter)
  KeywordCategory category = KeywordCategory::ProductWords;  // of the first file; see SearchHost::nextCategory
  RunThreads threads;
};

// Where a running search stands.
struct SearchProgress {
  int letter = 0;            // the letter file being read, 1..27; 0 before the first
  std::int64_t matches = 0;  // handed to the sink so far
};

struct LetterFileId {
  KeywordCategory category;
  int letter;  // 1..27
  bool operator==(const LetterFileId&) const = default;
};

struct SearchOutcome {
  std::int64_t matches = 0;          // handed to the sink
  std::vector<LetterFileId> missing;  // files the run needed that are missing or did not open
  std::vector<LetterFileId> unread;   // files a read error cut short: the matches after the error are lacking
  bool stopped = false;              // the host asked the run to stop

  // Whether the matches are all the request asked for.
  bool whole() const { return missing.empty() && unread.empty() && !stopped; }
};

// What stays live while a search runs: the window's events, its stop
// button, its progress display and its category selector. The defaults
// suit a run nobody watches.
class SearchHost {
 public:
  virtual ~SearchHost() = default;

  // Lets pending events run. The run calls it before every letter file, for
  // every block of a few hundred KiB, every 64 matches and while it waits for
  // other threads. Returning false stops the run: no match reaches the sink
  // afterwards. Hosts that are costly to pump should time-slice it.
  virtual bool pump(const SearchProgress& progress) {
    (void)progress;
    return true;
  }

  // The category to read the next letter file from, asked at the start of
  // every file, so a change mid-run applies from the next one; current is
  // the one read last (the request's at first).
  virtual KeywordCategory nextCategory(KeywordCategory current) { return current; }
};

// The letter index (1..28) of the files a search of query in mode reads when
// letter is chosen: left and pinyin searches follow the query's first
// character instead (see autoLetter).
int searchLetter(MatchMode mode, std::string_view query, int letter);

// Runs request over store into sink. matcher serves the wildcard and regex
// modes (its pattern is set from the request) and may be null for the
// others. host, when given, must outlive the run.
SearchOutcome runSearch(KeywordStore& store, const SearchRequest& request, RegexMatcher* matcher, ResultSink& sink,
                        SearchHost* host = nullptr);

}  // namespace kx
