#include "search/scan/batch_scanner.h"

#include <gtest/gtest.h>

#include <random>

#include "search/match/gbk_text.h"

namespace kx {
namespace {

// Bytes from a small alphabet of ASCII, lead and trail bytes, so that words
// often stand in a keyword across a character boundary as well as on one,
// and keywords may end in a lead byte with no partner.
std::string randomBytes(std::mt19937& rng, std::size_t minLen, std::size_t maxLen) {
  static const char kAlphabet[] = {'a', 'B', '\xB0', '\xA1', '\xD6', '\x81'};
  std::string s(std::uniform_int_distribution<std::size_t>(minLen, maxLen)(rng), 'a');
  for (char& c : s) c = kAlphabet[std::uniform_int_distribution<int>(0, 5)(rng)];
  return s;
}

TEST(BatchScanner, MiddleLeavesOutWhatAMiddleSearchOfAnExcludedWordFinds) {
  std::mt19937 rng(18);
  for (int round = 0; round < 150; ++round) {
    std::vector<BatchQuery> queries;
    std::vector<std::string> words;
    const int many = round % 10 == 0 ? 200 : 5;
    for (int i = std::uniform_int_distribution<int>(1, many)(rng); i > 0; --i)
      queries.push_back({static_cast<std::uint32_t>(queries.size() * 3), randomBytes(rng, 1, 4)});
    for (int i = std::uniform_int_distribution<int>(1, many)(rng); i > 0; --i) words.push_back(randomBytes(rng, 0, 4));
    const ExcludeWords exclude(words);
    std::string block;
    BlockMatches want;  // keywords stays empty: the block grows, so they are kept as strings
    std::vector<std::string> wantKeywords;
    for (int k = 0; k < 60; ++k) {
      const std::string keyword = randomBytes(rng, 0, 20);
      block += keyword + (k % 2 ? "\r\n" : "\n");
      bool left = false;
      for (const std::string& w : words) left = left || (!w.empty() && matchMiddle(keyword, w));
      const std::size_t before = want.queryIds.size();
      for (const BatchQuery& q : queries) {
        if (!left && matchMiddle(keyword, q.text)) want.queryIds.push_back(q.id);
      }
      if (want.queryIds.size() == before) continue;
      wantKeywords.push_back(keyword);
      want.queryEnds.push_back(static_cast<std::uint32_t>(want.queryIds.size()));
    }
    BlockMatches got;
    makeBatchScanner(MatchMode::MatchMiddle, queries, &exclude)->scan(block, got, 0);
    ASSERT_EQ(std::vector<std::string>(got.keywords.begin(), got.keywords.end()), wantKeywords) << "round " << round;
    ASSERT_EQ(got.queryIds, want.queryIds) << "round " << round;
    ASSERT_EQ(got.queryEnds, want.queryEnds) << "round " << round;
  }
}

}  // namespace
}  // namespace kx
