// The counts file 词数.ini.
#include "config/keyword_counts.h"

#include <gtest/gtest.h>

#include "config/config_store.h"
#include "platform/splice_file.h"
#include "support/test_util.h"

namespace kx {
namespace {

using test::gbk;

// Puts CR LF between the lines, with none after the last one: {"a", "b"} gives "a\r\nb", and an
// empty list gives "".
std::string crlfJoin(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : "\r\n") + l;
  return out;
}

TEST(KeywordCounts, MissingFileIsCreatedEmptyAndCountsAreZero) {
  test::TempDir dir;
  KeywordStore store;
  // A stale count, so that the test shows loading over a missing file resets counts to zero rather
  // than keeping old ones.
  store.setKeywordCount(KeywordCategory::ProductWords, 1, 99);
  loadCounts(store, dir.path());
  EXPECT_TRUE(fileExists(dir.path() + "/词数.ini"));
  EXPECT_EQ(test::readFile(dir.path() + "/词数.ini"), "");
  for (auto c : {KeywordCategory::ProductWords, KeywordCategory::StoreWords})
    for (int i = 1; i <= kAllIndex; ++i) EXPECT_EQ(store.keywordCount(c, i), 0) << i;
}

TEST(KeywordCounts, ReadsEveryLetterAndAllFromTheFile) {
  test::TempDir dir;
  test::writeFile(dir.path() + "/词数.ini",
                  crlfJoin({gbk("[商品词数]"), "A=10", "B=20", "Z=260", "0-9=270", "all=12345",
                            gbk("[店铺词数]"), "A=1", "0-9=2", "all=3"}));
  KeywordStore store;
  loadCounts(store, dir.path());
  EXPECT_EQ(store.keywordCount(KeywordCategory::ProductWords, 1), 10);
  EXPECT_EQ(store.keywordCount(KeywordCategory::ProductWords, 2), 20);
  // C, index 3, has no key in the section, so it reads as 0.
  EXPECT_EQ(store.keywordCount(KeywordCategory::ProductWords, 3), 0);  // missing key
  EXPECT_EQ(store.keywordCount(KeywordCategory::ProductWords, 26), 260);
  EXPECT_EQ(store.keywordCount(KeywordCategory::ProductWords, kDigitsIndex), 270);
  // all is taken as written and is not recomputed from the letters.
  EXPECT_EQ(store.keywordCount(KeywordCategory::ProductWords, kAllIndex), 12345);  // not the sum
  EXPECT_EQ(store.keywordCount(KeywordCategory::StoreWords, 1), 1);
  EXPECT_EQ(store.keywordCount(KeywordCategory::StoreWords, kDigitsIndex), 2);
  EXPECT_EQ(store.keywordCount(KeywordCategory::StoreWords, kAllIndex), 3);
}

TEST(KeywordCounts, FractionsAreCutOffAndGarbageIsZero) {
  test::TempDir dir;
  test::writeFile(dir.path() + "/词数.ini",
                  crlfJoin({gbk("[商品词数]"), "A=1234.9", "B=abc", "C=", "D=-5.5", "E=" + gbk("１２"),
                            "F=99999999999", "all=7e3"}));
  KeywordStore store;
  loadCounts(store, dir.path());
  // The fraction is cut toward zero: 1234.9 gives 1234 and -5.5 gives -5; "abc" and an empty value
  // give 0.
  EXPECT_EQ(store.keywordCount(KeywordCategory::ProductWords, 1), 1234);
  EXPECT_EQ(store.keywordCount(KeywordCategory::ProductWords, 2), 0);
  EXPECT_EQ(store.keywordCount(KeywordCategory::ProductWords, 3), 0);
  EXPECT_EQ(store.keywordCount(KeywordCategory::ProductWords, 4), -5);
  // Full-width digits in GBK are read as the number 12.
  EXPECT_EQ(store.keywordCount(KeywordCategory::ProductWords, 5), 12);
  // 99999999999 is past the int range, so the stored count stops at 2147483647.
  EXPECT_EQ(store.keywordCount(KeywordCategory::ProductWords, 6), 2147483647);
  // Exponent notation is read: 7e3 gives 7000.
  EXPECT_EQ(store.keywordCount(KeywordCategory::ProductWords, kAllIndex), 7000);
}

TEST(KeywordCounts, WriteCountsKeepsTheOtherSection) {
  test::TempDir dir;
  // Index 0 is never written; letters use indexes 1 to 26, then kDigitsIndex and kAllIndex.
  std::array<std::int64_t, kAllIndex + 1> product{}, shop{};
  for (int i = 1; i <= kAllIndex; ++i) {
    product[i] = i * 100;
    shop[i] = i;
  }
  product[kAllIndex] = 9315520;
  ASSERT_TRUE(writeCounts(dir.path(), KeywordCategory::ProductWords, product));
  ASSERT_TRUE(writeCounts(dir.path(), KeywordCategory::StoreWords, shop));
  const std::string text = test::readFile(dir.path() + "/词数.ini");
  // A new section reads A..Z, 0-9, all from the top.
  EXPECT_EQ(text.substr(0, text.find("\r\nB=")), gbk("[商品词数]") + "\r\nA=100");
  // Z=2600 is index 26 and 0-9=2700 is index 27; all holds the value set above, not 2800. The
  // store section follows right after.
  EXPECT_NE(text.find("Z=2600\r\n0-9=2700\r\nall=9315520\r\n" + gbk("[店铺词数]") + "\r\nA=1\r\n"), std::string::npos);
  product[1] = 5;
  // Rewrites only the product section, and the store section stays as written.
  ASSERT_TRUE(writeCounts(dir.path(), KeywordCategory::ProductWords, product));  // in place
  KeywordStore store;
  loadCounts(store, dir.path());
  EXPECT_EQ(store.keywordCount(KeywordCategory::ProductWords, 1), 5);
  EXPECT_EQ(store.keywordCount(KeywordCategory::ProductWords, kAllIndex), 9315520);
  EXPECT_EQ(store.keywordCount(KeywordCategory::StoreWords, kDigitsIndex), 27);
  EXPECT_EQ(store.keywordCount(KeywordCategory::StoreWords, kAllIndex), 28);
  // The file shrinks by exactly two bytes, so the only change is that one value.
  EXPECT_EQ(test::readFile(dir.path() + "/词数.ini").size(), text.size() - 2);  // "100" became "5"
}

TEST(KeywordCounts, WriteCountsFailsWhenTheFileIsHeld) {
  test::TempDir dir;
  ConfigStore holder;
  // A ConfigStore holding the file open in DiskFile mode makes writeCounts return false.
  ASSERT_TRUE(holder.open(dir.path() + "/词数.ini", StorageMode::DiskFile));
  std::array<std::int64_t, kAllIndex + 1> counts{};
  EXPECT_FALSE(writeCounts(dir.path(), KeywordCategory::ProductWords, counts));
  // A folder that does not exist also fails.
  EXPECT_FALSE(writeCounts(dir.path() + "/missing", KeywordCategory::ProductWords, counts));
}

}  // namespace
}  // namespace kx
