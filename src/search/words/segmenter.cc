#include "search/words/segmenter.h"

#include <algorithm>

namespace kx {
namespace {

bool isAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

const std::vector<WordToken>& Segmenter::split(std::string_view keyword) {
  tokens_.clear();
  chars_.clear();
  for (std::size_t pos = 0; pos < keyword.size();) {
    std::size_t length = 0;
    chars_.push_back({table_.charAt(keyword.substr(pos), &length), static_cast<std::uint32_t>(pos),
                      isAsciiAlnum(keyword[pos])});
    pos += length;
  }
  const std::size_t n = chars_.size();
  chars_.push_back({0, static_cast<std::uint32_t>(keyword.size()), false});
  findWords();
  if (steps_.size() < n + 1) steps_.resize(n + 1);
  for (std::size_t i = 0; i < n;) {
    if (chars_[i].id == 0) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (chars_[j].id != 0) ++j;
    splitRun(keyword, i, j);
    i = j;
  }
  return tokens_;
}

void Segmenter::findWords() {
  // Each lookup is a slot of a table larger than the processor's caches:
  // walking from one char after another would wait for memory at each of
  // them. Here the walks of all chars take a step at a time, each fetching
  // its slot while the ones a few places before it are looked up.
  constexpr std::size_t kAhead = 16;
  walks_.clear();
  edges_.clear();
  firstEdge_.assign(chars_.size(), 0);
  for (std::size_t k = 0; k + 2 < chars_.size(); ++k) {
    if (chars_[k].id != 0 && chars_[k + 1].id != 0)
      walks_.push_back({static_cast<std::uint32_t>(k), table_.charNode(chars_[k].id)});
  }
  const auto fetch = [this](const Walk& w, std::uint32_t level) {
    table_.prefetchChild(w.node, chars_[w.start + level].id);
  };
  for (std::uint32_t level = 1; !walks_.empty(); ++level) {
    const std::size_t count = walks_.size();
    for (std::size_t i = 0; i < std::min(kAhead, count); ++i) fetch(walks_[i], level);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (i + kAhead < count) fetch(walks_[i + kAhead], level);
      const Walk w = walks_[i];
      const std::uint32_t end = w.start + level + 1;
      const std::uint32_t node = table_.child(w.node, chars_[end - 1].id);
      if (node == 0) continue;
      const double weight = table_.weight(node);
      if (weight < 0) {
        edges_.push_back({weight, end, node, firstEdge_[w.start]});
        firstEdge_[w.start] = static_cast<std::uint32_t>(edges_.size());
      }
      // chars_ ends in a char of id 0, so no walk runs past it.
      if (chars_[end].id != 0) walks_[kept++] = {w.start, node};
    }
    walks_.resize(kept);
  }
}

void Segmenter::splitRun(std::string_view keyword, std::size_t s, std::size_t e) {
  // Right to left, each char takes the word from it that leads to the most
  // probable rest; of equal paths the longer word wins, as in jieba. Words
  // are found without regard to case, except that inside a run of letters
  // and digits one begins only at a capital or a digit, where jieba, which
  // heeds case, begins them too ("AdidasT恤", but not "nikee通" for E通);
  // and none ends inside a run, so that "江南styles" keeps "styles" whole.
  const auto inRun = [this](std::size_t a) { return chars_[a].latin && chars_[a + 1].latin; };
  const auto mayBegin = [&](std::size_t k) {
    const char c = keyword[chars_[k].begin];
    return k == s || !inRun(k - 1) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  steps_[e].weight = 0;
  for (std::size_t k = e; k-- > s;) {
    Step best{0, 0, 0};
    const std::uint32_t first = table_.charNode(chars_[k].id);
    if (mayBegin(k)) {
      // Longest first, so a shorter word must do better to win.
      for (std::uint32_t i = firstEdge_[k]; i != 0; i = edges_[i - 1].next) {
        const Edge& word = edges_[i - 1];
        const double path = word.weight + steps_[word.end].weight;
        if (!inRun(word.end - 1) && (best.next == 0 || path > best.weight)) best = {path, word.end, word.node};
      }
      const double w = table_.weight(first);
      if (w < 0 && !inRun(k) && (best.next == 0 || w + steps_[k + 1].weight > best.weight))
        best = {w + steps_[k + 1].weight, static_cast<std::uint32_t>(k + 1), first};
    }
    if (best.next == 0) {
      const double w = table_.weight(first);
      best = {(w < 0 ? w : table_.unknownWeight()) + steps_[k + 1].weight, static_cast<std::uint32_t>(k + 1), first};
    }
    steps_[k] = best;
  }
  // Single letters and digits on the path join into one run; a lone
  // +#&._%- is no word.
  std::size_t latin = e;
  for (std::size_t x = s; x < e;) {
    const std::size_t y = steps_[x].next;
    const char first = keyword[chars_[x].begin];
    const bool single = y == x + 1 && static_cast<unsigned char>(first) < 0x80;
    if (single && isAsciiAlnum(first)) {
      if (latin == e) latin = x;
      x = y;
      continue;
    }
    if (latin != e) tokens_.push_back({chars_[latin].begin, chars_[x].begin, 0});
    latin = e;
    if (!single) tokens_.push_back({chars_[x].begin, chars_[y].begin, steps_[x].node});
    x = y;
  }
  if (latin != e) tokens_.push_back({chars_[latin].begin, chars_[e].begin, 0});
}

std::vector<std::string> Segmenter::words(std::string_view keyword) {
  std::vector<std::string> out;
  for (const WordToken& t : split(keyword))
    out.push_back(t.node != 0 ? table_.text(t.node) : lowerAscii(keyword.substr(t.begin, t.end - t.begin)));
  return out;
}

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (static_cast<unsigned char>(out[i]) >= 0x80) {
      ++i;  // the trail byte of a pair may look like a letter
    } else if (out[i] >= 'A' && out[i] <= 'Z') {
      out[i] = static_cast<char>(out[i] + 32);
    }
  }
  return out;
}

}  // namespace kx
