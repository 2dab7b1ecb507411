#include "search/run/search_run.h"

#include <memory>

#include "search/match/gbk_text.h"
#include "search/match/pinyin.h"
#include "search/match/regex/regex_matcher.h"
#include "search/scan/regex_scanner.h"
#include "search/match/wildcard.h"
#include "search/scan/plain_scanners.h"

namespace kx {
namespace {

// Hands the blocks of the pipeline on to the sink, on the run's own thread,
// pumping the host every kPumpEvery keywords and at every block.
class HandOn : public BlockPipeline::Consumer {
 public:
  HandOn(SearchHost& host, ResultSink& sink) : host_(host), sink_(sink) {}

  bool handOn(std::string_view lines, const BlockMatches& matches) override {
    if (!pump()) return false;
    if (matches.wholeBlock >= 0) {
      progress_.matches += matches.wholeBlock;
      sink_.addLines(lines, matches.wholeBlock);
      return true;
    }
    for (std::string_view keyword : matches.keywords) {
      if (--countdown_ == 0 && !pump()) return false;
      ++progress_.matches;
      sink_.add(keyword);
    }
    return true;
  }

  bool waiting() override { return pump(); }

  // Lets the host process events now; false once it asked to stop.
  bool pump() {
    countdown_ = kPumpEvery;
    stopped_ = stopped_ || !host_.pump(progress_);
    return !stopped_;
  }

  void startFile(int letter) { progress_.letter = letter; }
  std::int64_t matches() const { return progress_.matches; }
  bool stopped() const { return stopped_; }

 private:
  static constexpr int kPumpEvery = 64;

  SearchHost& host_;
  ResultSink& sink_;
  SearchProgress progress_;
  int countdown_ = kPumpEvery;
  bool stopped_ = false;
};

// The bytes of the letter files that a run of letter (1..27 or kAllIndex)
// reads in category, as the run starts: whether other threads would pay
// depends on it.
std::uint64_t bytesToRead(KeywordStore& store, KeywordCategory category, int letter) {
  std::uint64_t bytes = 0;
  for (int i = 1; i <= kLetterFileCount; ++i) {
    const LetterFile* file = store.letterFile(category, i);
    if (file && (letter == kAllIndex || i == letter)) bytes += file->length();
  }
  return bytes;
}

}  // namespace

int searchLetter(MatchMode mode, std::string_view query, int letter) {
  return mode == MatchMode::MatchLeft || mode == MatchMode::MatchPinyin ? autoLetter(query, letter) : letter;
}

SearchOutcome runSearch(KeywordStore& store, const SearchRequest& request, RegexMatcher* matcher, ResultSink& sink,
                        SearchHost* host) {
  const MatchMode mode = request.mode;
  const bool regexMode = mode == MatchMode::MatchWildcard || mode == MatchMode::MatchRegex;
  // The pattern is set once per run; the scanner then tests every keyword.
  if (regexMode)
    matcher->setPattern(mode == MatchMode::MatchWildcard ? wildcardToPattern(request.query) : request.query, true,
                        true, false);
  std::unique_ptr<BlockScanner> scanner =
      regexMode ? makeRegexScanner(*matcher) : makePlainScanner(mode, request.query, charCount(request.query));
  const int letter = searchLetter(mode, request.query, request.letter);

  SearchHost quiet;
  HandOn handOn(host ? *host : quiet, sink);
  BlockPipeline pipeline(request.threads.threads, scanner.get(), request.threads.blockSize,
                         bytesToRead(store, request.category, letter), request.threads.minSharedWork);
  SearchOutcome outcome;
  KeywordCategory category = request.category;
  for (int i = 1; i <= kLetterFileCount && handOn.pump(); ++i) {
    if (letter != kAllIndex && i != letter) continue;
    category = (host ? *host : quiet).nextCategory(category);
    handOn.startFile(i);
    const LetterFile* file = store.letterFile(category, i);
    if (!file) {
      outcome.missing.push_back({category, i});
    } else if (pipeline.run(*file, handOn) == BlockPipeline::End::ReadError) {
      outcome.unread.push_back({category, i});
    }
  }
  outcome.matches = handOn.matches();
  outcome.stopped = handOn.stopped();
  return outcome;
}

}  // namespace kx
