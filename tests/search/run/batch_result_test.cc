#include "search/run/batch_result.h"

#include <gtest/gtest.h>

#include <string>

namespace kx {
namespace {

// Enough keywords that the query lists fill more than one chunk, one of them
// found by more queries than a chunk holds.
TEST(BatchResultTest, KeepsEveryKeywordWithItsQueriesAcrossChunks) {
  BatchResult result;
  std::vector<std::uint32_t> crowd(1500000);
  for (std::uint32_t i = 0; i < crowd.size(); ++i) crowd[i] = i;
  constexpr std::uint32_t kKeywords = 400000;
  auto idsOf = [&](std::uint32_t k) -> std::vector<std::uint32_t> {
    if (k == 123457) return crowd;
    if (k % 5 == 0) return {};
    return {k % 3, 3 + k % 2, 7};
  };
  for (std::uint32_t k = 0; k < kKeywords; ++k) {
    const auto ids = idsOf(k);
    result.add(std::to_string(k), ids);
  }
  std::uint32_t k = 0;
  bool same = true;
  result.replay([&](std::string_view keyword, std::span<const std::uint32_t> ids) {
    const auto expected = idsOf(k);
    same = same && keyword == std::to_string(k) && std::equal(ids.begin(), ids.end(), expected.begin(), expected.end());
    ++k;
  });
  EXPECT_TRUE(same);
  EXPECT_EQ(k, kKeywords);

  std::vector<bool> picked(8, false);
  picked[1] = picked[4] = true;  // k % 3 == 1 or k odd, and the crowded one
  std::vector<std::uint32_t> expected;
  for (std::uint32_t j = 0; j < kKeywords; ++j) {
    if (j == 123457 || (j % 5 != 0 && (j % 3 == 1 || j % 2 == 1))) expected.push_back(j);
  }
  EXPECT_EQ(result.keywordsOf(picked), expected);
}

}  // namespace
}  // namespace kx
