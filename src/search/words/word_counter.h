// Counts, over a set of keywords, how many of them hold each word (a
// keyword counts once for a word however often it holds it), or, for one
// query, how many hold each word right before or after it. Keywords are cut
// on several threads, each with counts of its own that are added up at the
// end.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "search/run/result_sink.h"
#include "search/words/word_table.h"

namespace kx {

struct WordCount {
  std::string word;  // GBK, letters in lower case; a pair as "word query" or "query word"
  int length = 0;    // characters of the word (of the neighbour for a pair)
  std::int64_t keywords = 0;
};

struct WordCounts {
  std::int64_t keywords = 0;     // keywords counted
  std::vector<WordCount> words;  // most keywords first, then by GBK bytes
};

class WordCounter : public ResultSink {
 public:
  // table must outlive the counter. threads: 1 cuts on the calling thread
  // alone, 0 on every core as well. With a query (GBK) given as
  // neighboursOf, counts the words right before and after its words in a
  // keyword instead of every word.
  WordCounter(const WordTable& table, int threads, std::string_view neighboursOf = {});
  ~WordCounter() override;
  WordCounter(const WordCounter&) = delete;
  WordCounter& operator=(const WordCounter&) = delete;

  void add(std::string_view keyword) override;
  void addLines(std::string_view lines, long count) override;

  // Waits for every keyword handed on and returns the counts. Call once.
  WordCounts finish();

 private:
  class Tally;

  // Hands the gathered keywords to a thread, or cuts them here when every
  // thread has enough to do.
  void handOn();
  void workerLoop(Tally& tally);

  const WordTable& table_;
  const bool pairs_;       // counting neighbours rather than every word
  std::string focusText_;  // the query's words, lower case, for the pairs' texts
  std::vector<std::unique_ptr<Tally>> tallies_;  // [0] the caller's, then one per thread
  std::vector<std::thread> workers_;
  std::string pending_;  // keywords, each followed by LF (a CR before it is ignored)

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::string> queue_;
  std::vector<std::string> spare_;  // buffers handed back, reused
  bool done_ = false;
};

// Removes from counts the words that texts (GBK) are cut into: a search's
// own query words, which every keyword it found holds.
void removeWordsOf(const WordTable& table, const std::vector<std::string>& texts, WordCounts& counts);

}  // namespace kx
