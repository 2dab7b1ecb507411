#include "platform/file_util.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/splice_file.h"
#include "support/test_util.h"

namespace kx {
namespace {

TEST(FileUtil, PathPieces) {
  EXPECT_EQ(joinPath("/a/b", "c.ini"), std::string("/a/b") + kPathSeparator + "c.ini");
  EXPECT_EQ(parentFolder("/a/b/c.ini"), "/a/b");
  EXPECT_EQ(parentFolder(joinPath("/a/b", "c.ini")), "/a/b");
  EXPECT_EQ(parentFolder("c.ini"), "");
  EXPECT_EQ(fileName("/a/b/c.ini"), "c.ini");
  EXPECT_EQ(fileName("c.ini"), "c.ini");
}

TEST(FileUtil, WholeFiles) {
  test::TempDir dir;
  const std::string p = dir.file("词数.ini");
  std::string out = "unchanged";
  EXPECT_FALSE(readWholeFile(p, out));
  EXPECT_EQ(out, "unchanged");
  EXPECT_TRUE(writeFileExclusive(p, std::string("a\0b", 3)));
  EXPECT_TRUE(readWholeFile(p, out));
  EXPECT_EQ(out, std::string("a\0b", 3));
  EXPECT_TRUE(writeFileExclusive(p, "x"));  // replaces
  EXPECT_TRUE(readWholeFile(p, out));
  EXPECT_EQ(out, "x");
  EXPECT_FALSE(readWholeFile(dir.path(), out));
  EXPECT_TRUE(fileExists(p));
  EXPECT_FALSE(isFolder(p));
}

TEST(FileUtil, ExclusiveWriteRespectsAHolder) {
  test::TempDir dir;
  const std::string p = dir.file("held.ini");
  auto held = DiskSpliceFile::open(p);
  ASSERT_TRUE(held);
  held->splice(0, 0, "kept");
  EXPECT_FALSE(writeFileExclusive(p, "overwritten"));
  EXPECT_EQ(test::readFile(p), "kept");
}

#ifndef _WIN32
// What a settings file may be: private (0600), a relative link to the real
// file, or the target of a temporary name someone placed a link at.
TEST(FileUtil, ExclusiveWriteKeepsModeAndLinksAndFollowsNoOtherLink) {
  test::TempDir dir;
  const std::string priv = dir.file("private.ini"), real = dir.file("real.ini"), link = dir.file("link.ini"),
                    victim = dir.file("victim");
  test::writeFile(priv, "old");
  ::chmod(priv.c_str(), 0600);
  test::writeFile(real, "old");
  ASSERT_EQ(::symlink("real.ini", link.c_str()), 0);
  test::writeFile(victim, "victim");
  ASSERT_EQ(::symlink(victim.c_str(), (priv + ".tmp" + std::to_string(::getpid())).c_str()), 0);

  for (const std::string& p : {priv, link}) EXPECT_TRUE(writeFileExclusive(p, "new")) << p;
  struct stat st {};
  ASSERT_EQ(::stat(priv.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(test::readFile(priv), "new");
  EXPECT_EQ(test::readFile(real), "new");
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(test::readFile(victim), "victim");
}
#endif

TEST(FileUtil, Folders) {
  test::TempDir dir;
  EXPECT_TRUE(makeFolder(dir.file("inibin")));
  EXPECT_TRUE(makeFolder(dir.file("inibin")));  // exists already
  EXPECT_TRUE(isFolder(dir.file("inibin")));
  EXPECT_FALSE(makeFolder(dir.file("a/b")));  // one level only
  EXPECT_FALSE(executableFolder().empty());
  EXPECT_TRUE(isFolder(executableFolder()));
}

// A folder that cannot be made is reported with mkdir's own reason, not the
// "No such file" of a later look. sysfs refuses new folders even to root.
TEST(FileUtil, FolderErrorsKeepTheirReason) {
  // Linux's sysfs refuses new folders; wine shows it too, as a plain folder.
#ifdef _WIN32
  GTEST_SKIP() << "sysfs is Linux's";
#endif
  if (!isFolder("/sys/kernel")) GTEST_SKIP() << "no sysfs here";
  test::TempDir dir;
  test::writeFile(dir.file("plain"), "x");
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {"/sys/kestrix-test", EPERM},
      {"/sys/kestrix-test/a/b", EPERM},
      {dir.file("plain/sub"), ENOTDIR},
  };
  for (const auto& c : cases) {
    errno = 0;
    EXPECT_FALSE(makeFolders(c.path)) << c.path;
    EXPECT_EQ(errno, c.error) << c.path << ": " << std::strerror(errno);
  }
}

}  // namespace
}  // namespace kx
