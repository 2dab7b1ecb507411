// Building a category of the store with its counts: adding keeps every stored
// keyword and adds only new bytes; a build that fails, stops or is killed
// leaves the store and its counts file as they were.
#include "search/store/category_build.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "config/keyword_counts.h"
#include "support/store_fixture.h"
#include "support/test_util.h"

namespace kx {
namespace {

using test::gbk;
using test::TempDir;
constexpr auto kProduct = KeywordCategory::ProductWords;
// Indices given to letterFilePath for the A and N letter files that writeStore fills.
constexpr int kA = 1, kN = 14;

// The names in dir.
std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(test::fsPath(dir))) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string plain(const std::string& runDir, int index) {
  CipherFile f;
  if (!f.open(letterFilePath(runDir, kProduct, index), storePassword())) return "<none>";
  std::string out(f.length(), '\0');
  f.read(out.data(), out.size());
  return out;
}

// A store whose A file holds "阿迪\r\nadidas \r\n" and N file "nike" (LF-only
// lines, no final line end), with counts of both categories.
void writeStore(const std::string& runDir) {
  test::writeLetterFile(runDir, kProduct, kA, gbk("阿迪\r\nadidas \r\n"));
  // Because this file has no final line end, an add must end its last line first: the cases expect
  // "nike\nNIKE\r\n", the inner LF kept as it is.
  test::writeLetterFile(runDir, kProduct, kN, "nike\nNIKE");
  test::writeLetterFile(runDir, KeywordCategory::StoreWords, kA, gbk("阿迪店\r\n"));
  test::writeFile(countsFilePath(runDir), gbk("[商品词数]\r\nA=2\r\nN=2\r\nall=4\r\n[店铺词数]\r\nA=1\r\nall=1\r\n"));
}

TEST(CategoryBuild, AddKeepsTheStoreAndAddsOnlyNewBytes) {
  // given is fed to add in order; added and duplicates are the report's counts.
  struct Case {
    const char* name;
    std::vector<std::string> given;
    std::string a, n;  // the letter files afterwards
    std::int64_t added, duplicates;
  } cases[] = {
      {"nothing new", {gbk("阿迪"), "nike"}, gbk("阿迪\r\nadidas \r\n"), "nike\nNIKE\r\n", 0, 2},
      // Only the exact bytes are the same keyword: case and spaces make others.
      {"exact bytes", {"adidas", "Nike", "NIKE"}, gbk("阿迪\r\nadidas \r\nadidas\r\n"), "nike\nNIKE\r\nNike\r\n", 2, 1},
      {"repeats given once", {"apple", "apple", gbk("阿迪"), "apple"},
       gbk("阿迪\r\nadidas \r\napple\r\n"), "nike\nNIKE\r\n", 1, 3},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeStore(dir.path());
    const std::string shops = test::readFile(letterFilePath(dir.path(), KeywordCategory::StoreWords, kA));
    // Counts for both categories go through storeCountsFile, and the store-words section must come
    // out unchanged.
    CategoryBuild build(dir.path(), kProduct, BuildMode::Add, storeCountsFile());
    for (const std::string& k : c.given) build.add(k);
    ASSERT_TRUE(build.finish()) << c.name << ": " << build.fault().text();
    EXPECT_EQ(plain(dir.path(), kA), c.a) << c.name;
    EXPECT_EQ(plain(dir.path(), kN), c.n) << c.name;
    EXPECT_EQ(build.report().added, c.added) << c.name;
    EXPECT_EQ(build.report().duplicates, c.duplicates) << c.name;
    // kept is the four keywords already stored in A and N, whatever the case adds.
    EXPECT_EQ(build.report().kept, 4) << c.name;
    // For "exact bytes" this is 4 + 2 = 6: "adidas" differs from "adidas " by the space and "Nike"
    // from "nike" by case, while "NIKE" repeats a stored line.
    EXPECT_EQ(build.report().counts[kAllIndex], 4 + c.added) << c.name;
    const std::string counts = test::readFile(countsFilePath(dir.path()));
    EXPECT_NE(counts.find("all=" + std::to_string(4 + c.added) + "\r\n"), std::string::npos) << c.name;
    EXPECT_NE(counts.find(gbk("[店铺词数]\r\nA=1\r\nall=1\r\n")), std::string::npos) << c.name;
    EXPECT_EQ(plain(dir.path(), 2), "") << c.name;  // every letter file exists
    EXPECT_EQ(test::readFile(letterFilePath(dir.path(), KeywordCategory::StoreWords, kA)), shops) << c.name;
    // The two category folders and the counts file.
    EXPECT_EQ(entries(dir.path()).size(), 3u) << c.name;  // the categories and the counts file, nothing beside them
  }
}

TEST(CategoryBuild, AddToAStoreWithoutTheCategoryBuildsIt) {
  TempDir dir;
  // The folder does not exist yet; Add mode creates the category instead of failing.
  CategoryBuild build(dir.file("新库"), kProduct, BuildMode::Add, storeCountsFile());
  // "a" lands in the kA file and "b" in file 2; the second "b" is counted as a duplicate.
  for (const char* k : {"b", "a", "b"}) build.add(k);
  ASSERT_TRUE(build.finish()) << build.fault().text();
  EXPECT_EQ(plain(dir.file("新库"), kA), "a\r\n");
  EXPECT_EQ(plain(dir.file("新库"), 2), "b\r\n");
  EXPECT_EQ(build.report().duplicates, 1);
}

TEST(CategoryBuild, AFailedOrStoppedBuildLeavesTheStoreByteForByte) {
  struct Case {
    const char* name;
    BuildMode mode;
    // Runs after the adds and before finish, to stop the build or damage what it must read.
    std::function<void(const std::string& runDir, CategoryBuild&)> spoil;
    BuildFault::Kind fault;
  } cases[] = {
      {"stopped replace", BuildMode::Replace, [](auto&, CategoryBuild& b) { b.stop(); }, BuildFault::Stopped},
      {"stopped add", BuildMode::Add, [](auto&, CategoryBuild& b) { b.stop(); }, BuildFault::Stopped},
      {"damaged letter file", BuildMode::Add,
       [](const std::string& d, CategoryBuild&) { test::writeFile(letterFilePath(d, kProduct, 3), "not ours"); },
       BuildFault::ReadOld},
      {"letter file cut short", BuildMode::Add,
       [](const std::string& d, CategoryBuild&) {
         const std::string path = letterFilePath(d, kProduct, kA);
         test::writeFile(path, test::readFile(path).substr(0, 52));
       },
       BuildFault::ReadOld},
      {"counts file is a folder", BuildMode::Replace,
       [](const std::string& d, CategoryBuild&) {
         // Replace mode still reads the old counts file, as the ReadOld fault this case expects
         // shows.
         std::filesystem::remove(test::fsPath(countsFilePath(d)));
         std::filesystem::create_directory(test::fsPath(countsFilePath(d)));
       },
       BuildFault::ReadOld},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeStore(dir.path());
    std::map<std::string, std::string> before;
    {
      CategoryBuild build(dir.path(), kProduct, c.mode, storeCountsFile());
      // Many adds, so the build already holds written data when it is spoiled.
      for (int i = 0; i < 100000; ++i) build.add("k" + std::to_string(i));
      c.spoil(dir.path(), build);
      // Taken after spoiling, so finish must leave the damaged files exactly as they are, not
      // restore or replace them.
      before = test::storeFiles(dir.path());
      EXPECT_FALSE(build.finish()) << c.name;
      EXPECT_EQ(build.fault().kind, c.fault) << c.name << ": " << build.fault().text();
    }
    EXPECT_EQ(test::storeFiles(dir.path()), before) << c.name;
    EXPECT_EQ(entries(dir.path()).size(), 3u) << c.name;  // the staging folder is gone
  }
}

#ifndef _WIN32
TEST(CategoryBuild, AKilledBuildLeavesTheStoreAndTheNextBuildClearsUp) {
  TempDir dir;
  writeStore(dir.path());
  const auto before = test::storeFiles(dir.path());
  // The child kills itself with SIGKILL, so no destructor or cleanup in CategoryBuild runs, as in
  // a real crash.
  const pid_t child = ::fork();
  if (child == 0) {
    CategoryBuild build(dir.path(), kProduct, BuildMode::Replace, storeCountsFile());
    for (int i = 0; i < 300000; ++i) build.add("k" + std::to_string(i));  // written on into the new folder
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(test::storeFiles(dir.path()), before);
  EXPECT_EQ(entries(dir.path()).size(), 4u);  // and its staging folder
  // An Add on the same folder must remove the leftover staging folder, bringing the entry count
  // back to 3.
  CategoryBuild next(dir.path(), kProduct, BuildMode::Add, storeCountsFile());
  next.add("z");
  ASSERT_TRUE(next.finish()) << next.fault().text();
  EXPECT_EQ(entries(dir.path()).size(), 3u);
}
#endif

}  // namespace
}  // namespace kx
