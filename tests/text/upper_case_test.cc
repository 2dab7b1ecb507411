#include "text/upper_case.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(UpperCase, SimpleUpperCaseOfTheBasicPlane) {
  const std::pair<char32_t, char32_t> cases[] = {
      {U'a', U'A'},   {U'Z', U'Z'},   {U'σ', U'Σ'},   {U'ς', U'Σ'},     {U'д', U'Д'},   {U'ａ', U'Ａ'},
      {U'ā', U'Ā'},   {U'Ā', U'Ā'},   {U'ÿ', U'Ÿ'},   {U'ı', U'I'},     {U'ⅰ', U'Ⅰ'},   {U'ᾳ', U'ᾼ'},
      {U'ß', U'ß'},   {U'中', U'中'}, {U'_', U'_'},   {U'𐐨', U'𐐨'},  // beyond U+FFFF: left alone
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(simpleUpper(in), out) << static_cast<unsigned>(in);
  EXPECT_EQ(upperCaseName("Σσ.txt"), upperCaseName("σΣ.TXT"));
  EXPECT_EQ(upperCaseName("a\xE4\xB8"), "A\xE4\xB8");  // a cut character stays as it was
}

}  // namespace
}  // namespace kx
