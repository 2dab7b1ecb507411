/*
 * Drives runSearch end to end over a temporary keyword store holding, for each letter index, one
 * product-words file and one store-words file. FakeHost stands in for the window: it counts pumps,
 * keeps the last progress, lets a test react through onPump, supplies the category and asks the
 * run to stop when its flag is set. RecordingSink pairs each match with host.last.letter, so it
 * relies on the run pumping before a letter file's keywords reach the sink. Tests set request_ and
 * the files, call open, then run; the last tests check FileSink and readMatchMode on their own.
 */
#include "search/run/search_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "search/run/file_sink.h"
#include "search/run/keyword_list.h"
#include "search/match/regex/regex_matcher.h"
#include "support/store_fixture.h"
#include "support/test_util.h"

namespace kx {
namespace {

using test::gbk;
using test::TempDir;

// The window as the run sees it: pumps counted, a category selector, a stop button.
class FakeHost : public SearchHost {
 public:
  // Called from pump after the progress is stored, so a test can change the category or set stop
  // at a chosen letter or pump count.
  std::function<void(const SearchProgress&)> onPump;
  KeywordCategory category = KeywordCategory::ProductWords;
  bool stop = false;
  int pumps = 0;
  SearchProgress last;

  bool pump(const SearchProgress& progress) override {
    ++pumps;
    last = progress;
    if (onPump) onPump(progress);
    // Returning false tells the run to stop; setting stop inside onPump makes that same pump
    // return false.
    return !stop;
  }
  // Ignores the current category and answers with the field, so a change made in onPump is what
  // the run gets the next time it asks.
  KeywordCategory nextCategory(KeywordCategory) override { return category; }
};

// Records every match and the letter file it was found in.
class RecordingSink : public ResultSink {
 public:
  explicit RecordingSink(const FakeHost& host) : host_(host) {}
  void add(std::string_view keyword) override {
    keywords.emplace_back(keyword);
    // This is the letter of the latest pump, not read from the keyword; the read-error test counts
    // the 1s here to know how many matches came from file A.
    letters.push_back(host_.last.letter);
  }
  std::vector<std::string> keywords;
  std::vector<int> letters;

 private:
  const FakeHost& host_;
};

class SearchRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each product-words file holds two lines containing "-p" plus a plain "x", and each
    // store-words file holds one line; with the 27 files these tests count, a "-p" search finds 54
    // and MatchAll over product words finds 81.
    for (int i = 1; i <= kLetterFileCount; ++i) {
      const std::string name = letterIndexName(i);
      test::writeLetterFile(dir_.path(), KeywordCategory::ProductWords, i, test::lines({name + "-p1", "x", name + "-p2"}));
      test::writeLetterFile(dir_.path(), KeywordCategory::StoreWords, i, test::lines({name + "-s1"}));
    }
  }

  // Tests that write their own letter files do so before calling this.
  void open() { store_.openStore(dir_.path()); }
  SearchOutcome run(ResultSink& sink) { return runSearch(store_, request_, &matcher_, sink, &host_); }

  test::TempDir dir_;
  KeywordStore store_;
  RegexMatcher matcher_;
  SearchRequest request_;
  FakeHost host_;
};

TEST_F(SearchRunTest, AllLettersInOrderAtoZThenDigits) {
  open();
  request_.query = "-p";
  RecordingSink sink(host_);
  const SearchOutcome outcome = run(sink);
  // 27 files times the two "-p" lines, since "x" never matches; index 50 is Z's first line (25
  // letters before it, 2 lines each) and 52 is the first line of the digits file.
  ASSERT_EQ(sink.keywords.size(), 54u);
  EXPECT_EQ(outcome.matches, 54);
  EXPECT_TRUE(outcome.whole());
  EXPECT_EQ(sink.keywords[0], "A-p1");
  EXPECT_EQ(sink.keywords[1], "A-p2");
  EXPECT_EQ(sink.keywords[50], "Z-p1");
  EXPECT_EQ(sink.keywords[52], "0-9-p1");
  EXPECT_EQ(sink.letters[0], 1);
  EXPECT_EQ(sink.letters[53], kDigitsIndex);
  EXPECT_GE(host_.pumps, 27);  // at least once before every letter file
}

TEST_F(SearchRunTest, LeftModeFollowsTheQuerysLetter) {
  open();
  request_.mode = MatchMode::MatchLeft;
  // Left mode reads the file of the query's first letter, so Q's file is searched even though the
  // selector says M.
  request_.query = "Q";
  request_.letter = 13;  // the user chose M
  RecordingSink sink(host_);
  run(sink);
  EXPECT_EQ(sink.keywords, (std::vector<std::string>{"Q-p1", "Q-p2"}));
  // A query that starts with a symbol has no letter file of its own, so the selector's all-files
  // choice stands, and no keyword here starts with '#'.
  request_.query = "#";
  request_.letter = kAllIndex;
  EXPECT_EQ(run(sink).matches, 0);  // a symbol keeps the selector's "all"
}

TEST_F(SearchRunTest, CategoryChangeTakesEffectAtTheNextLetterFile) {
  open();
  request_.mode = MatchMode::MatchAll;
  host_.onPump = [&](const SearchProgress& p) {
    // The change is made during B's pump, after B's category was already taken, so store words
    // only begin with C.
    if (p.letter == 2) host_.category = KeywordCategory::StoreWords;
  };
  RecordingSink sink(host_);
  // A and B give their three product lines each, then the 25 files from C on give one store word
  // each.
  EXPECT_EQ(run(sink).matches, 3 + 3 + 25);
  EXPECT_EQ(sink.keywords[0], "A-p1");
  EXPECT_EQ(sink.keywords[3], "B-p1");  // B had started before the change was seen
  EXPECT_EQ(sink.keywords[6], "C-s1");
}

TEST_F(SearchRunTest, StopEndsTheRunBeforeTheNextKeyword) {
  std::vector<std::string> many;
  // 5000 keywords in file 11 keep the run inside that file when stop is set.
  for (int i = 0; i < 5000; ++i) many.push_back("k" + std::to_string(i));
  test::writeLetterFile(dir_.path(), KeywordCategory::ProductWords, 11, test::lines(many));
  open();
  for (MatchMode mode : {MatchMode::MatchAll, MatchMode::MatchLeft, MatchMode::MatchMiddle, MatchMode::MatchPinyin}) {
    request_.mode = mode;
    request_.query = mode == MatchMode::MatchAll ? "" : "k";
    host_.stop = false;
    RecordingSink sink(host_);
    std::size_t matchesAtStop = 0;
    int calls = 0;
    // The middle and all scanners take lines in bulk and let events run once per block.
    const int stopAt = mode == MatchMode::MatchMiddle || mode == MatchMode::MatchAll ? 1 : 10;
    host_.onPump = [&](const SearchProgress& p) {
      // Fires only once; matchesAtStop is the sink's size when the stop was asked for, and the run
      // must add nothing after it.
      if (p.letter == 11 && ++calls == stopAt && !host_.stop) {
        host_.stop = true;
        matchesAtStop = sink.keywords.size();
      }
    };
    const SearchOutcome outcome = run(sink);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(sink.keywords.size(), matchesAtStop) << static_cast<int>(mode);
    EXPECT_EQ(static_cast<std::size_t>(outcome.matches), sink.keywords.size());
    // Files 1 to 10 give at most 30 matches, so staying below 5030 shows file 11 was not read to
    // its end.
    EXPECT_LT(sink.keywords.size(), 5000u + 30);
  }
}

TEST_F(SearchRunTest, AReadErrorIsNamedAndEndsOnlyItsFileInEveryMode) {
  std::vector<std::string> many;
  for (int i = 0; i < 3000; ++i) many.push_back("A-k" + std::to_string(i));
  const std::string bytes = test::lines(many);
  // One search per mode, with queries that hit some of the A-k lines; MatchMiddle appears twice,
  // once with "-", which every line holds.
  const std::pair<MatchMode, std::string> searches[] = {
      {MatchMode::MatchAll, ""},       {MatchMode::MatchLeft, "A-k1"},        {MatchMode::MatchMiddle, "k2"},
      {MatchMode::MatchRight, "7"},    {MatchMode::MatchPinyin, "a"},         {MatchMode::MatchWildcard, "*k?9"},
      {MatchMode::MatchRegex, "\\d5$"}, {MatchMode::MatchMiddle, "-"},
  };
  // The file is rewritten and the store reopened on each pass because the previous pass truncated
  // it.
  for (const auto& [mode, query] : searches)
    for (std::size_t cut : {std::size_t{0}, bytes.size() / 3, bytes.size() - 5})
      for (int threads : {1, 2}) {
        test::writeLetterFile(dir_.path(), KeywordCategory::ProductWords, 1, bytes);
        open();
        request_ = {mode, query, kAllIndex, KeywordCategory::ProductWords, {threads, 4096, {}}};
        RecordingSink whole(host_);
        ASSERT_TRUE(run(whole).whole());
        // Keeps the cipher header plus cut bytes of letter 1's product-words file: cut 0 leaves no
        // keyword data, a third stops partway through, and the last cut is only 5 bytes short.
        std::filesystem::resize_file(test::fsPath(dir_.path() + "/商品词/A.txt"), kCipherHeaderSize + cut);
        RecordingSink cutShort(host_);
        const SearchOutcome outcome = run(cutShort);
        SCOPED_TRACE(query + " cut " + std::to_string(cut) + " threads " + std::to_string(threads));
        EXPECT_EQ(outcome.unread, (std::vector<LetterFileId>{{KeywordCategory::ProductWords, 1}}));
        EXPECT_FALSE(outcome.whole());
        // What A gave before the error, then every other file whole.
        const auto fromA = [](const std::vector<int>& letters) {
          return static_cast<std::size_t>(std::count(letters.begin(), letters.end(), 1));
        };
        const std::size_t a = fromA(cutShort.letters);
        // With cut 0, no keyword from A may be reported; otherwise A may give at most what the
        // whole file gave.
        ASSERT_LE(a, cut == 0 ? 0 : fromA(whole.letters));
        // Even with two threads, A's matches must be a prefix of the whole run's A matches, and
        // everything after them must equal the whole run's output past A.
        EXPECT_TRUE(std::equal(cutShort.keywords.begin(), cutShort.keywords.begin() + a, whole.keywords.begin()));
        EXPECT_TRUE(std::equal(cutShort.keywords.begin() + a, cutShort.keywords.end(),
                               whole.keywords.begin() + fromA(whole.letters), whole.keywords.end()));
        EXPECT_EQ(outcome.matches, static_cast<std::int64_t>(cutShort.keywords.size()));
      }
}

TEST_F(SearchRunTest, DuplicatesAndEmptyQueries) {
  test::writeLetterFile(dir_.path(), KeywordCategory::ProductWords, 1, test::lines({"dup", "", "dup"}));
  open();
  request_.letter = 1;
  request_.mode = MatchMode::MatchMiddle;
  request_.query = "dup";
  KeywordList list;
  // The list is not cleared between the later runs, so those checks read outcome.matches instead.
  ListSink sink(list);
  run(sink);
  EXPECT_EQ(list.size(), 2u);  // the same keyword twice is listed twice
  EXPECT_EQ(list.at(1), "dup");

  request_.query = "";  // middle: every non-empty keyword
  EXPECT_EQ(run(sink).matches, 2);
  request_.mode = MatchMode::MatchRight;  // right: every keyword, the empty one too
  EXPECT_EQ(run(sink).matches, 3);
}

TEST_F(SearchRunTest, MissingLetterFileReadsAsEmptyAndIsNamed) {
  // The other 26 product files still give 3 matches each, and C must be named in missing.
  std::filesystem::remove(test::fsPath(dir_.path() + "/商品词/C.txt"));
  open();
  request_.mode = MatchMode::MatchAll;
  RecordingSink sink(host_);
  const SearchOutcome outcome = run(sink);
  EXPECT_EQ(outcome.matches, 26 * 3);
  EXPECT_EQ(outcome.missing, (std::vector<LetterFileId>{{KeywordCategory::ProductWords, 3}}));
  EXPECT_FALSE(outcome.whole());
}

TEST_F(SearchRunTest, FileSinkWritesTheExportFormat) {
  // The keyword "ab\r" keeps its CR and "last" has no line end; in the expected output every
  // keyword, the last one included, ends in CRLF, and the old content is gone.
  test::writeLetterFile(dir_.path(), KeywordCategory::ProductWords, 1,
                        test::lines({gbk(u8"阿迪达斯 男式鞋"), "ab\r", "abc"}) + "last");
  open();
  request_.letter = 1;
  request_.mode = MatchMode::MatchAll;
  FileSink sink;
  const std::string out = dir_.file("out.txt");
  test::writeFile(out, "old content that must go away");
  ASSERT_TRUE(sink.open(out));
  run(sink);
  ASSERT_TRUE(sink.close());
  EXPECT_EQ(sink.written(), 4u);
  EXPECT_EQ(test::readFile(out), gbk(u8"阿迪达斯 男式鞋") + "\r\nab\r\r\nabc\r\nlast\r\n");

  request_.mode = MatchMode::MatchLeft;
  request_.query = "zzz";
  // Opening the same path again empties it before the run writes.
  ASSERT_TRUE(sink.open(out));
  run(sink);
  ASSERT_TRUE(sink.close());
  EXPECT_EQ(test::readFile(out), "");  // no matches: an empty file
}

TEST(FileSink, LargeBlocksGoStraightToTheFileInOrder) {
  TempDir dir;
  FileSink sink;
  ASSERT_TRUE(sink.open(dir.file("out.txt")));
  std::string block;
  for (int i = 0; i < 20000; ++i) block += "k" + std::to_string(i) + "\r\n";
  sink.add("first");
  // addLines takes a block that is already formatted and its line count; the output shows the
  // block unchanged between the two add calls.
  sink.addLines(block, 20000);
  sink.add("last");
  ASSERT_TRUE(sink.close());
  EXPECT_EQ(sink.written(), 20002u);
  EXPECT_EQ(test::readFile(dir.file("out.txt")), "first\r\n" + block + "last\r\n");
  // /dev/full can be opened but fails every write, so failed() turns true and written() stays 0.
  if (std::filesystem::exists("/dev/full")) {
    ASSERT_TRUE(sink.open("/dev/full"));
    sink.addLines(block, 20000);
    EXPECT_TRUE(sink.failed());
    EXPECT_EQ(sink.written(), 0u);
  }
}

TEST(FileSink, ReportsWhatItCannotWrite) {
  FileSink sink;
  EXPECT_FALSE(sink.open("/nonexistent-folder/out.txt"));
  EXPECT_FALSE(sink.errorText().empty());
  if (std::filesystem::exists("/dev/full")) {
    ASSERT_TRUE(sink.open("/dev/full"));
    // Adds many keywords so the data must be written out; close then reports the failure.
    for (int i = 0; i < 100000; ++i) sink.add("keyword");
    EXPECT_FALSE(sink.close());
    EXPECT_TRUE(sink.failed());
    EXPECT_EQ(sink.written(), 0u);
  }
}

TEST(ReadMatchMode, LaterButtonsOverrideEarlierOnes) {
  // All six flags false give MatchAll, and a later true flag replaces an earlier one: regex plus
  // wildcard gives wildcard, regex plus the sixth flag gives left, and the third flag plus the
  // fourth gives right.
  EXPECT_EQ(readMatchMode(false, false, false, false, false, false), MatchMode::MatchAll);
  EXPECT_EQ(readMatchMode(true, false, false, false, false, false), MatchMode::MatchRegex);
  EXPECT_EQ(readMatchMode(true, true, false, false, false, false), MatchMode::MatchWildcard);
  EXPECT_EQ(readMatchMode(true, false, false, false, false, true), MatchMode::MatchLeft);
  EXPECT_EQ(readMatchMode(false, false, true, true, false, false), MatchMode::MatchRight);
}

}  // namespace
}  // namespace kx
