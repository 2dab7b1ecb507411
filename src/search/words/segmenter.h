// Splits a GBK keyword into words: the most probable path over the graph of
// dictionary words, as jieba cuts without its hidden Markov model, with runs
// of Latin letters and digits kept whole and separators dropped (README,
// "Word analysis", lists where the rules differ from jieba's).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "search/words/word_table.h"

namespace kx {

// One word of a keyword: bytes [begin, end) of it.
struct WordToken {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  // The table's node of the word, or 0 for a run of Latin letters and
  // digits (told apart by its lower-case bytes).
  std::uint32_t node = 0;
};

class Segmenter {
 public:
  // table must outlive the segmenter.
  explicit Segmenter(const WordTable& table) : table_(table) {}

  // The words of keyword in order. The result stays valid until the next call.
  // Keywords joined by line ends may be split at once: a line end is no word
  // character, so the words are those of each line in turn, and the lookups
  // of many keywords then wait for memory together.
  const std::vector<WordToken>& split(std::string_view keyword);

  // The words of keyword as GBK texts, letters in lower case.
  std::vector<std::string> words(std::string_view keyword);

 private:
  // Finds the words of two chars or more that begin at each char of
  // chars_, onto edges_ and firstEdge_.
  void findWords();
  // Splits chars_[s, e), a run without separators, onto tokens_.
  void splitRun(std::string_view keyword, std::size_t s, std::size_t e);

  struct Char {
    std::uint32_t id;
    std::uint32_t begin;  // byte offset in the keyword
    bool latin;           // an ASCII letter or digit
  };
  struct Step {
    double weight;       // of the best path from here to the end of the run
    std::uint32_t next;  // the char its first word ends before
    std::uint32_t node;  // that word's node
  };

  struct Walk {
    std::uint32_t start;  // the char the prefix begins at
    std::uint32_t node;   // the prefix's node
  };
  // A dictionary word of two chars or more in chars_.
  struct Edge {
    double weight;
    std::uint32_t end;   // the char after its last
    std::uint32_t node;
    std::uint32_t next;  // 1 + the index of the next shorter word from the same char, or 0
  };

  const WordTable& table_;
  std::vector<Char> chars_;
  std::vector<Walk> walks_;
  std::vector<Edge> edges_;
  std::vector<std::uint32_t> firstEdge_;  // by char: 1 + the index of its longest word, or 0
  std::vector<Step> steps_;
  std::vector<WordToken> tokens_;
};

// text with ASCII letters in lower case (GBK pairs untouched).
std::string lowerAscii(std::string_view text);

}  // namespace kx
