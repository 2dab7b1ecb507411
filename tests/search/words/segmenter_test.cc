#include "search/words/segmenter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "search/words/test_table.h"
#include "support/test_util.h"

namespace kx {
namespace {

using test::gbk;

// The words of a UTF-8 keyword, as UTF-8, joined with "|".
std::string cut(std::string_view utf8Keyword) {
  Segmenter s(test::wordTable());
  std::string out;
  for (const std::string& w : s.words(test::gbk(utf8Keyword))) out += (out.empty() ? "" : "|") + gbkToUtf8(w);
  return out;
}

std::string cutBytes(std::string_view gbkKeyword) {
  Segmenter s(test::wordTable());
  std::string out;
  for (const std::string& w : s.words(gbkKeyword)) out += (out.empty() ? "" : "|") + gbkToUtf8(w);
  return out;
}

// jieba.cut(keyword, HMM=False) of each line, as python3-jieba printed it
// ("|" between words); spaces and lone punctuation are no words here, and
// letters are compared in lower case.
TEST(Segmenter, SplitsAsJiebaDoes) {
  std::ifstream in(std::string(KX_SOURCE_DIR) + "/tests/search/words/jieba_splits.tsv");
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    const std::size_t tab = line.find('\t');
    std::string expected;
    std::stringstream words(line.substr(tab + 1));
    for (std::string w; std::getline(words, w, '|');) {
      if (w == " " || w == "+" || w == "-" || w == ".") continue;
      for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      expected += (expected.empty() ? "" : "|") + w;
    }
    EXPECT_EQ(cut(line.substr(0, tab)), expected) << line;
    ++rows;
  }
  EXPECT_EQ(rows, 50);
}

TEST(Segmenter, RulesOfItsOwn) {
  const struct {
    const char* keyword;
    const char* words;
  } cases[] = {
      // Runs of letters and digits are one word, in lower case; dictionary
      // words holding letters are found whatever their case.
      {"NIKE耐克", "nike|耐克"},
      {"Nike nike", "nike|nike"},
      {"短袖t恤", "短袖|t恤"},
      {"短袖T恤", "短袖|t恤"},
      {"iphone13pro", "iphone13pro"},
      // Inside a run a word begins only at a capital or a digit, and ends nowhere.
      {"nikee通", "nikee|通"},
      {"nikeE通", "nike|e通"},
      {"AdidasT恤", "adidas|t恤"},
      {"adidast恤", "adidast|恤"},
      {"a4s店", "a|4s店"},
      {"江南style", "江南style"},
      {"江南styles", "江南|styles"},
      // Spaces and punctuation end a word and are none.
      {"连衣裙，夏季！新款", "连衣裙|夏季|新款"},
      {"  ", ""},
      {"", ""},
      {"iphone-13 3.5kg", "iphone|13|3|5kg"},
      {"c++编程", "c++|编程"},
      {"★连衣裙★", "连衣裙"},
      // Full-width letters and kana are not Chinese characters.
      {"ＮＩＫＥ连衣裙", "连衣裙"},
  };
  for (const auto& c : cases) EXPECT_EQ(cut(c.keyword), c.words) << c.keyword;
}

TEST(Segmenter, NeverSplitsADoubleByteCharacter) {
  // 誠 is D5 5C and 丄 81 41: their trail bytes read as ASCII "\" and "A".
  const std::string cheng = gbk("誠"), a8141 = gbk("丄");
  ASSERT_EQ(cheng + a8141, "\xD5\x5C\x81\x41");
  const struct {
    std::string keyword;
    const char* words;
  } cases[] = {
      {"ab" + cheng + "cd", "ab|誠|cd"},
      {"x" + a8141 + "y", "x|丄|y"},
      {"ab" + cheng.substr(0, 1), "ab"},            // a lone lead byte at the end
      {"\x80" "abc", "abc"},                        // the euro sign
      {std::string("\xD5\x0A") + "ab", "ab"},       // a lead byte before a byte no trail can be
  };
  for (const auto& c : cases) EXPECT_EQ(cutBytes(c.keyword), c.words) << gbkToUtf8(c.keyword);
}

TEST(WordTable, RefusesABrokenFile) {
  test::TempDir dir;
  const std::string whole = test::readFile(std::string(KX_BIN_DIR) + "/" + kWordTableFileName);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut short", whole.substr(0, whole.size() / 2)},
      {"other magic", "KXWE" + whole.substr(4)},
  };
  std::string error;
  EXPECT_EQ(WordTable::load(dir.file("missing.dat"), &error), nullptr);
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  for (const auto& c : cases) {
    test::writeFile(dir.file(c.name), c.bytes);
    error.clear();
    EXPECT_EQ(WordTable::load(dir.file(c.name), &error), nullptr) << c.name;
    EXPECT_NE(error.find("not a word table"), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace kx
