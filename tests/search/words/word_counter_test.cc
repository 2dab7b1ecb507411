/*
 * Checks WordCounter against a plain count taken by hand. The first test builds 30,000 random
 * keywords from a fixed seed, stores them as an enciphered letter file, and counts, for each word
 * the Segmenter finds, how many keywords hold it. It then runs the counter with thread counts 1, 0
 * and 3, fed either line by line from the store or as one block of text. Each run must give the
 * same total, per-word keyword counts and UTF-16 lengths, with words in non-increasing count
 * order. The second test gives the counter a query and checks the counts of word pairs next to it.
 */
#include "search/words/word_counter.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "search/words/segmenter.h"
#include "search/words/test_table.h"
#include "support/store_fixture.h"
#include "support/test_util.h"

namespace kx {
namespace {

using test::gbk;

// 30,000 keywords of dictionary words, unknown characters, Latin runs in
// mixed case, separators, repeated words and lone lead bytes (one at a
// keyword's end must not take its line end), packed as a letter file.
std::vector<std::string> fixtureKeywords(const std::string& runDir) {
  const std::vector<std::string> parts = {
      gbk("连衣裙"), gbk("夏季"), gbk("新款"), gbk("韩版"), gbk("显瘦"), gbk("女"), gbk("誠"), gbk("T恤"),
      "NIKE",       "nike",       "100ml",      " ",          gbk("，"),    "-",          gbk("螺蛳粉"), gbk("柳州"),
      "\xD5"};
  // A fixed seed makes every run build the same keywords, so a failure can be reproduced.
  std::mt19937 rng(7);
  std::vector<std::string> keywords;
  for (int i = 0; i < 30000; ++i) {
    std::string k;
    // Each keyword joins 1 to 6 parts, since rng() % 6 is 0 to 5.
    for (int n = 1 + static_cast<int>(rng() % 6); n > 0; --n) k += parts[rng() % parts.size()];
    keywords.push_back(k);
  }
  test::writeLetterFile(runDir, KeywordCategory::ProductWords, 1, test::lines(keywords));
  return keywords;
}

TEST(WordCounter, CountsAsANaiveCountDoes) {
  test::TempDir dir;
  const std::vector<std::string> keywords = fixtureKeywords(dir.path());
  KeywordStore store;
  store.openStore(dir.path());

  Segmenter segmenter(test::wordTable());
  std::map<std::string, std::int64_t> naive;
  for (const std::string& k : keywords) {
    const std::vector<std::string> words = segmenter.words(k);
    // The set drops repeats, so a word that appears twice in one keyword adds only 1 to its count.
    for (const std::string& w : std::set<std::string>(words.begin(), words.end())) ++naive[w];
  }

  for (int threads : {1, 0, 3}) {
    for (bool whole : {false, true}) {
      WordCounter counter(test::wordTable(), threads);
      LetterFile* file = store.letterFile(KeywordCategory::ProductWords, 1);
      // The same LetterFile is read on each of the six passes, so it is moved back to its start
      // first.
      rewind(file);
      if (whole) {
        // In this mode the text is handed over whole, together with its keyword count, and the
        // file is not read.
        counter.addLines(test::lines(keywords), static_cast<long>(keywords.size()));
      } else {
        while (!atEnd(file)) counter.add(readLine(file));
      }
      const WordCounts counts = counter.finish();
      EXPECT_EQ(counts.keywords, static_cast<std::int64_t>(keywords.size()));
      // The sizes must match before the loop indexes by position; the thread count is streamed so
      // a failure shows which run broke.
      ASSERT_EQ(counts.words.size(), naive.size()) << threads;
      for (std::size_t i = 0; i < counts.words.size(); ++i) {
        const WordCount& w = counts.words[i];
        EXPECT_EQ(w.keywords, naive[w.word]) << gbkToUtf8(w.word);
        EXPECT_EQ(w.length, static_cast<int>(gbkToUtf16(w.word).size())) << gbkToUtf8(w.word);
        if (i > 0) {
          EXPECT_GE(counts.words[i - 1].keywords, w.keywords);
        }
      }
    }
  }
}

TEST(WordCounter, CountsTheNeighboursOfAQuery) {
  const struct {
    const char* query;
    std::vector<const char*> keywords;
    std::vector<std::pair<const char*, int>> pairs;
  } cases[] = {
      {"连衣裙",
       {"新款连衣裙女", "连衣裙女", "新款 连衣裙 女 连衣裙", "女装", "秋冬连衣裙"},
       {{"连衣裙 女", 3}, {"新款 连衣裙", 2}, {"女 连衣裙", 1}, {"秋冬 连衣裙", 1}}},
      // A query of several words is found as their sequence; letters in any case.
      {"夏季连衣裙", {"NIKE夏季连衣裙", "夏季新款连衣裙", "nike 夏季 连衣裙 2024"},
       {{"nike 夏季连衣裙", 2}, {"夏季连衣裙 2024", 1}}},
      {"，", {"连衣裙"}, {}},
  };
  // For 连衣裙, "连衣裙 女" is 3 because the first three keywords each hold it, and 女装 adds nothing
  // because it lacks the query. The query "，" yields no pairs at all.
  for (const auto& c : cases) {
    WordCounter counter(test::wordTable(), 0, gbk(c.query));
    for (const char* k : c.keywords) counter.add(gbk(k));
    const WordCounts counts = counter.finish();
    std::vector<std::pair<std::string, int>> got;
    // Words come back in GBK and are turned into UTF-8 so they can be compared with the UTF-8
    // literals of the table.
    for (const WordCount& w : counts.words) got.emplace_back(gbkToUtf8(w.word), static_cast<int>(w.keywords));
    std::vector<std::pair<std::string, int>> expected(c.pairs.begin(), c.pairs.end());
    EXPECT_EQ(got, expected) << c.query;
  }
}

}  // namespace
}  // namespace kx
