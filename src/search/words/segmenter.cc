#include "search/words/segmenter.h"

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
    chars_.push_back({table_.charAt(keyword.substr(pos), &length), static_cast<std::uint32_t>(pos)});
    pos += length;
  }
  const std::size_t n = chars_.size();
  chars_.push_back({0, static_cast<std::uint32_t>(keyword.size())});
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

void Segmenter::splitRun(std::string_view keyword, std::size_t s, std::size_t e) {
  // Right to left, each char takes the word from it that leads to the most
  // probable rest; of equal paths the longer word wins, as in jieba.
  steps_[e].weight = 0;
  for (std::size_t k = e; k-- > s;) {
    Step best{0, 0, 0};
    std::uint32_t node = table_.charNode(chars_[k].id);
    for (std::size_t x = k; x < e; ++x) {
      if (x > k && (node = table_.child(node, chars_[x].id)) == 0) break;
      const double w = table_.weight(node);
      if (w < 0 && (best.next == 0 || w + steps_[x + 1].weight >= best.weight))
        best = {w + steps_[x + 1].weight, static_cast<std::uint32_t>(x + 1), node};
    }
    if (best.next == 0)
      best = {table_.unknownWeight() + steps_[k + 1].weight, static_cast<std::uint32_t>(k + 1), chars_[k].id};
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
