/*
 * Checks MultiLiteral against a brute-force search. findAll must report every (position, pattern
 * id) pair where a non-empty pattern occurs, overlaps included, with positions ascending.
 * findAnchored with LineStart or LineEnd must return the ids of the patterns the text begins or
 * ends with. Each of 300 seeded rounds draws random patterns and a random text, and a fixed text
 * checks a single pattern that overlaps itself.
 */
#include "search/scan/multi_literal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kx {
namespace {

// Random bytes from a small alphabet (high bytes included), so that patterns
// of every length class hit often and share keys.
std::string randomBytes(std::mt19937& rng, std::size_t maxLen) {
  // Six symbols make repeats and shared prefixes common, and the high bytes keep non-ASCII values
  // in play.
  static const char kAlphabet[] = {'a', 'b', '\xB0', '\xA1', '\x81', '\xFE'};
  std::string s(std::uniform_int_distribution<std::size_t>(0, maxLen)(rng), 'a');
  for (char& c : s) c = kAlphabet[std::uniform_int_distribution<int>(0, 5)(rng)];
  return s;
}

TEST(MultiLiteral, FindsWhatANaiveSearchFinds) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> patterns;
    // Every tenth round uses up to 400 patterns; the rest use up to 8.
    const int count = std::uniform_int_distribution<int>(1, round % 10 == 0 ? 400 : 8)(rng);
    for (int i = 0; i < count; ++i) patterns.push_back(randomBytes(rng, 7));
    const std::string text = randomBytes(rng, 60);

    std::vector<MultiLiteral::Hit> want;
    std::vector<std::uint32_t> wantStart, wantEnd;
    for (std::uint32_t id = 0; id < patterns.size(); ++id) {
      const std::string& p = patterns[id];
      // Empty patterns match nowhere, and this also leaves them out of the anchored expectations.
      if (p.empty()) continue;
      for (std::size_t pos = 0; pos + p.size() <= text.size(); ++pos) {
        if (text.compare(pos, p.size(), p) == 0) want.push_back({static_cast<std::uint32_t>(pos), id});
      }
      if (text.starts_with(p)) wantStart.push_back(id);
      if (text.ends_with(p)) wantEnd.push_back(id);
    }
    std::vector<MultiLiteral::Hit> got;
    MultiLiteral(patterns, Anchor::None).findAll(text, got);
    // Positions ascend; within one position any order.
    ASSERT_TRUE(std::is_sorted(got.begin(), got.end(), [](auto& a, auto& b) { return a.pos < b.pos; }));
    auto key = [](const MultiLiteral::Hit& h) { return std::pair(h.pos, h.id); };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> g, w;
    for (auto& h : got) g.push_back(key(h));
    for (auto& h : want) w.push_back(key(h));
    // Sorting both sides makes the comparison ignore the order of hits within one position.
    std::sort(g.begin(), g.end());
    std::sort(w.begin(), w.end());
    ASSERT_EQ(g, w) << "round " << round;

    for (auto [anchor, expected] : {std::pair(Anchor::LineStart, wantStart), std::pair(Anchor::LineEnd, wantEnd)}) {
      std::vector<std::uint32_t> ids;
      MultiLiteral(patterns, anchor).findAnchored(text, ids);
      std::sort(ids.begin(), ids.end());
      ASSERT_EQ(ids, expected) << "round " << round;
    }
  }
}

TEST(MultiLiteral, OnePatternIsFoundWhereItOverlapsItself) {
  // One pattern takes the substring search; a block is long enough for its vector path.
  const std::string text = std::string(100, 'x') + "aaaa" + std::string(100, 'x') + "\xB0\xA1\xB0\xA1\xB0";
  // "aaaa" at 100 holds "aa" at 100, 101 and 102; the five bytes at 204 hold B0 A1 B0 at 204 and
  // 206, overlapping by one character.
  const struct {
    std::vector<std::string> patterns;
    std::vector<std::uint32_t> positions;
  } cases[] = {{{"aa"}, {100, 101, 102}}, {{"", "\xB0\xA1\xB0"}, {204, 206}}};
  for (const auto& c : cases) {
    std::vector<MultiLiteral::Hit> hits;
    MultiLiteral(c.patterns, Anchor::None).findAll(text, hits);
    std::vector<std::uint32_t> positions;
    for (const MultiLiteral::Hit& h : hits) {
      positions.push_back(h.pos);
      // Every hit must come from the last pattern, so the empty first pattern in the second case
      // adds none.
      EXPECT_EQ(h.id, c.patterns.size() - 1);
    }
    EXPECT_EQ(positions, c.positions) << c.patterns.back();
  }
}

}  // namespace
}  // namespace kx
