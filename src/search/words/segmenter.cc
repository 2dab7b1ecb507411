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
    chars_.push_back({table_.charAt(keyword.substr(pos), &length), static_cast<std::uint32_t>(pos),
                      isAsciiAlnum(keyword[pos])});
    pos += length;
  }
  const std::size_t n = chars_.size();
  chars_.push_back({0, static_cast<std::uint32_t>(keyword.size()), false});
  for (std::size_t k = 0; k + 1 < n; ++k) {
    if (chars_[k].id != 0 && chars_[k + 1].id != 0) table_.prefetchChild(table_.charNode(chars_[k].id), chars_[k + 1].id);
  }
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
      std::uint32_t node = first;
      for (std::size_t x = k; x < e; ++x) {
        if (x > k && (node = table_.child(node, chars_[x].id)) == 0) break;
        const double w = table_.weight(node);
        if (w < 0 && !inRun(x) && (best.next == 0 || w + steps_[x + 1].weight >= best.weight))
          best = {w + steps_[x + 1].weight, static_cast<std::uint32_t>(x + 1), node};
      }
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
