#include "search/words/word_counter.h"

#include <algorithm>
#include <memory_resource>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "platform/big_arena.h"
#include "search/run/block_pipeline.h"
#include "search/words/segmenter.h"

namespace kx {
namespace {

// Keywords are handed to the threads in pieces of about this many bytes:
// large enough that the queue costs nothing, small enough that a result of
// 50,000 keywords is still shared.
constexpr std::size_t kPieceBytes = 128 * 1024;

// One word of a keyword or query as counts tell words apart.
struct WordKey {
  std::uint32_t node = 0;  // 0: a Latin run, told by latin
  std::string latin;       // lower case
  bool operator==(const WordKey&) const = default;
};

}  // namespace

class WordCounter::Tally {
 public:
  // With pairs, counts the neighbours of focus (the query's words) instead of every word.
  Tally(const WordTable& table, bool pairs, std::vector<WordKey> focus)
      : segmenter_(table),
        pairs_(pairs),
        focus_(std::move(focus)),
        nodeCounts(std::size_t{table.nodeCount()} * (pairs ? 2 : 1), 0, bigMemory()) {}

  // Counts every keyword of text, each followed by LF.
  void countLines(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
      std::size_t end = pos + kGroupBytes < text.size() ? text.find('\n', pos + kGroupBytes) : text.npos;
      end = end == text.npos ? text.size() : end + 1;
      countGroup(text.substr(pos, end - pos));
      pos = end;
    }
  }

  Segmenter segmenter_;
  const bool pairs_;
  const std::vector<WordKey> focus_;
  // By node, or for neighbours by node * 2 + (0 before the query, 1 after).
  // In huge pages: the words of even a small result fall on nearly every
  // page, and a fault for each small one costs more than clearing them all.
  std::pmr::vector<std::uint32_t> nodeCounts;
  std::vector<std::uint32_t> touched;  // where nodeCounts is not 0
  // By lower-case run, or for neighbours by '0' or '1' and the run.
  std::unordered_map<std::string, std::uint32_t> latinCounts;
  std::int64_t keywords = 0;

 private:
  // Lines are cut a group at a time: enough of them that the segmenter's
  // lookups and the counts' increments wait for memory together, few enough
  // that what they fetch stays in the cache.
  static constexpr std::size_t kGroupBytes = 2048;

  // Counts the keywords of lines (whole lines, the last LF optional), cut as one text.
  void countGroup(std::string_view lines) {
    const std::vector<WordToken>& tokens = segmenter_.split(lines);
    std::size_t t = 0;
    for (std::size_t pos = 0; pos < lines.size();) {
      std::size_t end = lines.find('\n', pos);
      if (end == lines.npos) end = lines.size();
      const std::size_t first = t;
      while (t < tokens.size() && tokens[t].begin < end) ++t;
      count(lines, std::span<const WordToken>(tokens).subspan(first, t - first));
      pos = end + 1;
    }
    // The increments fall all over a large array: the next few are fetched
    // while one is made.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < hits_.size(); ++i) {
      if (i + kAhead < hits_.size()) __builtin_prefetch(&nodeCounts[hits_[i + kAhead]], 1);
      if (nodeCounts[hits_[i]]++ == 0) touched.push_back(hits_[i]);
    }
    hits_.clear();
  }

  // Counts one keyword of text, whose words are tokens.
  void count(std::string_view text, std::span<const WordToken> tokens) {
    ++keywords;
    seenNodes_.clear();
    seenLatin_.clear();
    const auto latinOf = [&](const WordToken& t) { return lowerAscii(text.substr(t.begin, t.end - t.begin)); };
    if (!pairs_) {
      for (const WordToken& t : tokens) {
        if (t.node != 0) {
          noteNode(t.node);
        } else {
          latin_ = latinOf(t);
          noteLatin(latin_);
        }
      }
      return;
    }
    words_.resize(tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      words_[i].node = tokens[i].node;
      if (tokens[i].node == 0) words_[i].latin = latinOf(tokens[i]);
      else words_[i].latin.clear();
    }
    const std::size_t m = focus_.size();
    if (m == 0) return;  // a query of no words has no neighbours
    for (std::size_t i = 0; i + m <= words_.size(); ++i) {
      if (!std::equal(focus_.begin(), focus_.end(), words_.begin() + static_cast<std::ptrdiff_t>(i))) continue;
      if (i > 0) note(words_[i - 1], 0);
      if (i + m < words_.size()) note(words_[i + m], 1);
    }
  }

  // Counts the neighbour word on side (0 before the query, 1 after) unless
  // this keyword has already.
  void note(const WordKey& word, int side) {
    if (word.node != 0) {
      noteNode(word.node * 2 + static_cast<std::uint32_t>(side));
    } else {
      latin_ = static_cast<char>('0' + side) + word.latin;
      noteLatin(latin_);
    }
  }

  // Counts index of nodeCounts (when the group ends), or key of
  // latinCounts, unless this keyword has already.
  void noteNode(std::uint32_t index) {
    if (std::find(seenNodes_.begin(), seenNodes_.end(), index) != seenNodes_.end()) return;
    seenNodes_.push_back(index);
    hits_.push_back(index);
  }
  void noteLatin(const std::string& key) {
    if (std::find(seenLatin_.begin(), seenLatin_.end(), key) != seenLatin_.end()) return;
    ++latinCounts[key];
    seenLatin_.push_back(key);
  }

  std::vector<WordKey> words_;  // the keyword's words, for neighbours
  std::string latin_;
  std::vector<std::uint32_t> seenNodes_;
  std::vector<std::string> seenLatin_;
  std::vector<std::uint32_t> hits_;  // the group's increments of nodeCounts
};

namespace {

// The words of text as counts tell them apart.
std::vector<WordKey> keysOf(const WordTable& table, std::string_view text) {
  Segmenter segmenter(table);
  std::vector<WordKey> keys;
  for (const WordToken& t : segmenter.split(text))
    keys.push_back({t.node, t.node != 0 ? std::string() : lowerAscii(text.substr(t.begin, t.end - t.begin))});
  return keys;
}

std::string textOf(const WordTable& table, const WordKey& key) {
  return key.node != 0 ? table.text(key.node) : key.latin;
}

int lengthOf(const WordTable& table, const WordKey& key) {
  return key.node != 0 ? table.length(key.node) : static_cast<int>(key.latin.size());
}

}  // namespace

WordCounter::WordCounter(const WordTable& table, int threads, std::string_view neighboursOf)
    : table_(table), pairs_(!neighboursOf.empty()) {
  const std::vector<WordKey> focus = keysOf(table, neighboursOf);
  for (const WordKey& k : focus) focusText_ += textOf(table, k);
  const int workers = threads == 1 ? 0 : threads > 1 ? threads : BlockPipeline::allCores();
  for (int i = 0; i <= workers; ++i) tallies_.push_back(std::make_unique<Tally>(table, pairs_, focus));
  for (int i = 1; i <= workers; ++i) workers_.emplace_back([this, i] { workerLoop(*tallies_[i]); });
}

WordCounter::~WordCounter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  ready_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void WordCounter::add(std::string_view keyword) {
  pending_.append(keyword);
  pending_ += '\n';
  if (pending_.size() >= kPieceBytes) handOn();
}

void WordCounter::addLines(std::string_view lines, long) {
  pending_.append(lines);
  if (pending_.size() >= kPieceBytes) handOn();
}

void WordCounter::handOn() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (workers_.empty() || queue_.size() >= 2 * workers_.size()) {
    lock.unlock();
    tallies_[0]->countLines(pending_);
    pending_.clear();
    return;
  }
  queue_.push_back(std::move(pending_));
  pending_.clear();
  if (!spare_.empty()) {
    pending_ = std::move(spare_.back());
    spare_.pop_back();
  }
  lock.unlock();
  ready_.notify_one();
}

void WordCounter::workerLoop(Tally& tally) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ready_.wait(lock, [this] { return done_ || !queue_.empty(); });
    if (queue_.empty()) return;
    std::string piece = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    tally.countLines(piece);
    piece.clear();
    lock.lock();
    spare_.push_back(std::move(piece));
  }
}

WordCounts WordCounter::finish() {
  tallies_[0]->countLines(pending_);
  pending_.clear();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  ready_.notify_all();
  for (std::thread& t : workers_) t.join();
  workers_.clear();

  WordCounts out;
  Tally& sum = *tallies_[0];
  std::unordered_map<std::string, std::int64_t> latin;
  for (const auto& t : tallies_) {
    out.keywords += t->keywords;
    for (const auto& [key, n] : t->latinCounts) latin[key] += n;
    if (t == tallies_[0]) continue;
    for (std::uint32_t i : t->touched) {
      if (sum.nodeCounts[i] == 0) sum.touched.push_back(i);
      sum.nodeCounts[i] += t->nodeCounts[i];
    }
  }
  const auto add = [&](const WordKey& key, int side, std::int64_t n) {
    std::string word = textOf(table_, key);
    if (side == 0) word += " " + focusText_;
    if (side == 1) word = focusText_ + " " + word;
    out.words.push_back({std::move(word), lengthOf(table_, key), n});
  };
  for (std::uint32_t i : sum.touched) {
    if (pairs_) add({i / 2, {}}, static_cast<int>(i % 2), sum.nodeCounts[i]);
    else add({i, {}}, -1, sum.nodeCounts[i]);
  }
  for (const auto& [key, n] : latin) {
    if (pairs_) add({0, key.substr(1)}, key[0] - '0', n);
    else add({0, key}, -1, n);
  }
  std::sort(out.words.begin(), out.words.end(), [](const WordCount& a, const WordCount& b) {
    return a.keywords != b.keywords ? a.keywords > b.keywords : a.word < b.word;
  });
  return out;
}

void removeWordsOf(const WordTable& table, const std::vector<std::string>& texts, WordCounts& counts) {
  Segmenter segmenter(table);
  std::unordered_set<std::string> words;
  for (const std::string& text : texts) {
    for (std::string& word : segmenter.words(text)) words.insert(std::move(word));
  }
  std::erase_if(counts.words, [&](const WordCount& c) { return words.count(c.word) != 0; });
}

}  // namespace kx
