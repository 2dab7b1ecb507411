#include "search/run/batch_run.h"

#include <gtest/gtest.h>

#include <set>

#include "search/match/regex/regex_matcher.h"
#include "search/match/wildcard.h"
#include "support/store_fixture.h"
#include "support/test_util.h"

namespace kx {
namespace {

using test::gbk;

class Collect : public ResultSink, public BatchSink {
 public:
  void add(std::string_view keyword) override { keywords.emplace_back(keyword); }
  void add(std::string_view keyword, std::span<const std::uint32_t> ids) override {
    keywords.emplace_back(keyword);
    queries.emplace_back(ids.begin(), ids.end());
  }
  std::vector<std::string> keywords;
  std::vector<std::vector<std::uint32_t>> queries;
};

class BatchRunTest : public ::testing::Test {
 protected:
  // Letter files with lineEnd after every keyword: pack writes CR LF, stores made elsewhere may have LF alone.
  void writeStore(const std::string& lineEnd) {
    // 泄 is D0 B9, the bytes that straddle 中 (D6 D0) and 国 (B9 FA) in 中国人.
    write(1, {u8"阿迪达斯 男鞋", u8"阿迪", u8"阿迪", u8"ad男鞋 adidas", u8"啊"}, lineEnd);
    write(14, {u8"nike 男鞋", u8"男鞋", u8"男鞋子", u8"NIKE"}, lineEnd);
    write(26, {u8"中国人", u8"泄洪", u8"中泄", u8"鞋"}, lineEnd);
    write(27, {u8"3D眼镜", u8"360 男鞋"}, lineEnd);
    store_.openStore(dir_.path());
  }
  void SetUp() override { writeStore("\r\n"); }
  void write(int letter, const std::vector<const char8_t*>& keywords, const std::string& lineEnd) {
    std::string bytes;
    for (const char8_t* k : keywords) bytes += gbk(k) + lineEnd;
    test::writeLetterFile(dir_.path(), KeywordCategory::ProductWords, letter, bytes);
  }

  // One query searched alone, as the window and kestrix-cli do.
  std::vector<std::string> single(MatchMode mode, const std::string& query) {
    RegexMatcher matcher;
    Collect sink;
    runSearch(store_, {mode, query, kAllIndex, KeywordCategory::ProductWords, RunThreads{1}}, &matcher, sink);
    return sink.keywords;
  }

  test::TempDir dir_;
  KeywordStore store_;
};

TEST_F(BatchRunTest, EveryModeFindsWhatEachSingleSearchFinds) {
  const std::vector<std::pair<MatchMode, std::vector<const char8_t*>>> cases = {
      {MatchMode::MatchMiddle, {u8"男鞋", u8"鞋", u8"泄", u8"阿迪", u8"a", u8"d男", u8"中国人民", u8"啊\r"}},
      {MatchMode::MatchLeft, {u8"阿迪", u8"阿", u8"男鞋", u8"n", u8"3", u8"中泄", u8"泄"}},
      {MatchMode::MatchRight, {u8"男鞋", u8"鞋", u8"泄", u8"s", u8"镜", u8"人"}},
      {MatchMode::MatchPinyin, {u8"ad", u8"nx", u8"3dyj", u8"zg", u8"x"}},
      {MatchMode::MatchWildcard, {u8"阿*鞋", u8"*鞋", u8"n?ke", u8"??", u8"36*"}},
      {MatchMode::MatchRegex, {u8"鞋$", u8"^[a-z]+", u8"\\d", u8"^.{2}$", u8"nike"}},
  };
  for (const std::string lineEnd : {"\r\n", "\n"})
  for (const auto& [mode, utf8] : cases) {
    writeStore(lineEnd);
    std::vector<std::string> queries;
    for (const char8_t* q : utf8) queries.push_back(gbk(q));
    std::vector<std::unique_ptr<RegexMatcher>> matchers;
    BatchSearch search;
    search.mode = mode;
    search.queries = queries;
    if (mode == MatchMode::MatchWildcard || mode == MatchMode::MatchRegex) {
      for (const std::string& q : queries) {
        matchers.push_back(std::make_unique<RegexMatcher>());
        matchers.back()->setPattern(mode == MatchMode::MatchWildcard ? wildcardToPattern(q) : q, true, true, false);
        search.matchers.push_back(matchers.back().get());
      }
    }
    // The union in store order: every keyword of the store that any single search found.
    std::set<std::string> found;
    std::vector<std::vector<std::string>> singles;
    for (const std::string& q : queries) {
      singles.push_back(single(mode, q));
      found.insert(singles.back().begin(), singles.back().end());
    }
    std::vector<std::string> expected;
    for (const std::string& k : single(MatchMode::MatchAll, "")) {
      if (found.count(k)) expected.push_back(k);
    }
    // Whole files in one block; many small blocks with helpers at once.
    for (const RunThreads& threads : {RunThreads{1}, RunThreads{3, 16, std::chrono::microseconds{0}}}) {
      search.threads = threads;
      Collect sink;
      const BatchOutcome outcome = runBatch(store_, search, sink);
      SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + ", threads " + std::to_string(threads.threads) +
                   (lineEnd == "\n" ? ", LF" : ", CR LF"));
      EXPECT_EQ(sink.keywords, expected);
      EXPECT_EQ(outcome.matches, static_cast<std::int64_t>(expected.size()));
      for (std::size_t q = 0; q < queries.size(); ++q) {
        EXPECT_EQ(outcome.counts[q], static_cast<std::int64_t>(singles[q].size())) << gbkToUtf8(queries[q]);
        // Each keyword names exactly the queries whose single search found it.
        std::int64_t named = 0;
        for (std::size_t k = 0; k < sink.queries.size(); ++k) {
          const auto& ids = sink.queries[k];
          named += std::count(ids.begin(), ids.end(), q);
        }
        EXPECT_EQ(named, outcome.counts[q]);
      }
    }
  }
}

TEST_F(BatchRunTest, ExcludedWordsCountOnlyOnCharacterBoundaries) {
  const ExcludeWords exclude({gbk(u8"泄"), gbk(u8"子"), gbk(u8"adidas")});
  BatchSearch search;
  search.queries = {gbk(u8"男鞋"), gbk(u8"中"), gbk(u8"泄")};
  search.exclude = &exclude;
  Collect sink;
  const BatchOutcome outcome = runBatch(store_, search, sink);
  // 中国人 only holds the bytes of 泄 across two characters, so it stays.
  std::vector<std::string> expected;
  for (const char8_t* k : {u8"阿迪达斯 男鞋", u8"nike 男鞋", u8"男鞋", u8"中国人", u8"360 男鞋"}) expected.push_back(gbk(k));
  EXPECT_EQ(sink.keywords, expected);
  EXPECT_EQ(outcome.counts, (std::vector<std::int64_t>{4, 1, 0}));

  search.mode = MatchMode::MatchAll;  // every keyword, less the excluded
  search.queries = {""};
  Collect all;
  EXPECT_EQ(runBatch(store_, search, all).matches, 11);
}

// Stops once it has taken stopAfter keywords, and keeps the last progress.
class StopAfter : public Collect {
 public:
  explicit StopAfter(std::size_t stopAfter) : stopAfter_(stopAfter) {}
  bool wantsProgress() const override { return true; }
  void progress(const BatchProgress& p) override { last = p; }
  bool stopRequested() const override { return keywords.size() >= stopAfter_; }
  BatchProgress last;

 private:
  const std::size_t stopAfter_;
};

TEST_F(BatchRunTest, AStopEndsTheRunAtTheNextBlockAndProgressCountsBytes) {
  BatchSearch search;
  search.mode = MatchMode::MatchAll;
  search.queries = {""};
  for (int threads : {1, 3}) {
    search.threads = RunThreads{threads, 16, std::chrono::microseconds{0}};
    StopAfter whole(1000);
    const BatchOutcome all = runBatch(store_, search, whole);
    EXPECT_FALSE(all.stopped);
    EXPECT_EQ(whole.last.bytesRead, whole.last.bytesTotal);
    EXPECT_EQ(whole.last.keywordsRead, 15);
    // Blocks of 16 bytes hold one or two keywords here, so the run stops
    // within a block of the second keyword and reads no further file.
    StopAfter early(2);
    const BatchOutcome stopped = runBatch(store_, search, early);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_TRUE(stopped.unreadLetters.empty());
    EXPECT_LE(early.keywords.size(), 3u);
    EXPECT_EQ(stopped.matches, static_cast<std::int64_t>(early.keywords.size()));
    EXPECT_LT(early.last.bytesRead, whole.last.bytesTotal / 2);
  }
}

}  // namespace
}  // namespace kx
