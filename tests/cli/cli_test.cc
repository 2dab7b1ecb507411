// kestrix-cli end to end: pack a small store, then search it as a user would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "support/store_fixture.h"
#include "support/test_util.h"

namespace kx {
namespace {

using test::gbk;
using test::TempDir;

struct Result {
  int code;
  std::string out;
};

// Runs kestrix-cli with args (shell words), standard input from stdinFile
// when given, after the shell commands of before, and returns its exit code
// and standard output.
Result cli(const std::string& args, const std::string& stdinFile = "", const std::string& before = "") {
  std::string cmd = before + std::string(KX_BIN_DIR) + "/kestrix-cli " + args + " 2>/dev/null";
  if (!stdinFile.empty()) cmd += " < " + stdinFile;
  std::string out;
  std::FILE* p = ::popen(cmd.c_str(), "r");
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int status = ::pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writeFile(dir_.file("words.txt"),
                    "阿迪达斯 男式鞋\n阿迪王\nNike 男式跑鞋\nnike air\n3D眼镜\n【正品】耐克\n调料\n\n男式衬衫\r\n");
    test::writeFile(dir_.file("shops.txt"), "耐克旗舰店\n阿迪专卖店\n");
    ASSERT_EQ(cli("pack --output " + data() + " --category product " + dir_.file("words.txt")).code, 0);
    ASSERT_EQ(cli("pack --output " + data() + " --category store -", dir_.file("shops.txt")).code, 0);
  }
  std::string data() const { return dir_.file("data"); }
  std::string search(const std::string& args) { return "search --data " + data() + " " + args; }

  TempDir dir_;
};

TEST_F(CliTest, EveryPlainModeAndPinyin) {
  EXPECT_EQ(cli(search("阿迪")).out, "阿迪达斯 男式鞋\n阿迪王\n");
  EXPECT_EQ(cli(search("--mode middle 男式")).out, "阿迪达斯 男式鞋\nNike 男式跑鞋\n男式衬衫\n");
  EXPECT_EQ(cli(search("--mode right 鞋")).out, "阿迪达斯 男式鞋\nNike 男式跑鞋\n");
  EXPECT_EQ(cli(search("--mode pinyin adds")).out, "阿迪达斯 男式鞋\n");
  EXPECT_EQ(cli(search("--mode pinyin nike")).out, "Nike 男式跑鞋\nnike air\n");
  EXPECT_EQ(cli(search("--mode left nike")).out, "nike air\n");  // left is case-sensitive
  EXPECT_EQ(cli(search("--mode all --count")).out, "8\n");
  EXPECT_EQ(cli(search("--category store --mode all")).out, "阿迪专卖店\n耐克旗舰店\n");
  EXPECT_EQ(cli(search("--mode pinyin 3dyj")).out, "3D眼镜\n");
  // The symbol-led keyword was placed under its first letter (正 -> Z) and is found from "all".
  EXPECT_EQ(cli(search("【")).out, "【正品】耐克\n");
  EXPECT_EQ(cli(search("--letter A --mode middle 耐克")).out, "");
  EXPECT_EQ(cli(search("zzz")).code, 0);  // no matches is not an error
}

TEST_F(CliTest, ThreadCountChangesNothingButSpeed) {
  for (const char* args : {"--mode all", "--mode middle 男式", "--mode regex '鞋$'", "--mode pinyin adds"}) {
    const Result one = cli(search(std::string("--threads 1 ") + args));
    EXPECT_EQ(one.code, 0);
    EXPECT_EQ(cli(search(std::string("--threads 3 ") + args)).out, one.out) << args;
    EXPECT_EQ(cli(search(args)).out, one.out) << args;
  }
}

TEST_F(CliTest, WildcardAndRegexModes) {
  EXPECT_EQ(cli(search("--mode wildcard '阿迪*鞋'")).out, "阿迪达斯 男式鞋\n");
  EXPECT_EQ(cli(search("--mode wildcard 'NIKE*'")).out, "Nike 男式跑鞋\nnike air\n");  // letters in either case
  EXPECT_EQ(cli(search("--mode regex '鞋$'")).out, "阿迪达斯 男式鞋\nNike 男式跑鞋\n");
  EXPECT_EQ(cli(search("--mode regex '(阿迪'")).code, 2);  // an invalid pattern is a usage error here
  EXPECT_EQ(cli(search("--mode regex '(?<=a+)b'")).code, 2);
  EXPECT_EQ(cli(search("--mode regex '(?<=a+)b' 2>&1 | cat")).out,  // the message, through the pipe
            "kestrix-cli: pattern not supported at character 1: lookbehind of varying length\n");
  EXPECT_EQ(cli(search("--mode wildcard '(阿迪'")).code, 0);  // wildcards make ( literal
}

TEST_F(CliTest, ExportFileAndCountsFile) {
  const std::string out = dir_.file("out.txt");
  test::writeFile(out, "previous content");
  ASSERT_EQ(cli(search("--mode middle --output " + out + " 男式")).code, 0);
  EXPECT_EQ(test::readFile(out), gbk(u8"阿迪达斯 男式鞋\r\nNike 男式跑鞋\r\n男式衬衫\r\n"));
  const std::string counts = test::readFile(data() + "/词数.ini");
  EXPECT_NE(counts.find(gbk(u8"[商品词数]\r\n")), std::string::npos);
  EXPECT_NE(counts.find(gbk(u8"[店铺词数]\r\n")), std::string::npos);  // pack kept the other section
  EXPECT_NE(counts.find("all=8"), std::string::npos);
  EXPECT_NE(counts.find("all=2"), std::string::npos);
}

// Exports to a pipe are written in order; a file size limit fails the
// run like a full disk, and the export it cut short goes.
TEST_F(CliTest, ExportsToPipesAndPastSizeLimits) {
  const std::string roots = dir_.file("roots.txt"), out = dir_.file("out.txt"), split = dir_.file("split");
  test::writeFile(roots, "男式\n");
  const std::string expected = gbk(u8"阿迪达斯 男式鞋\r\nNike 男式跑鞋\r\n男式衬衫\r\n");
  for (const std::string& args : {search("--mode middle --output /dev/stdout 男式"),
                                  search("--mode middle --queries " + roots + " --output /dev/stdout")})
    EXPECT_EQ(cli(args).out, expected) << args;
  for (const std::string& args : {search("--mode middle --output " + out + " 男式"),
                                  search("--mode middle --queries " + roots + " --output " + out),
                                  search("--mode middle --queries " + roots + " --split " + split),
                                  "dump --data " + data() + " --letter A --output " + out}) {
    EXPECT_EQ(cli(args, "", "ulimit -f 0; ").code, 1) << args;
    EXPECT_FALSE(std::filesystem::exists(test::fsPath(out)));
    EXPECT_FALSE(std::filesystem::exists(test::fsPath(split + "/index.tsv")));
  }
}

TEST_F(CliTest, DumpGivesTheLetterFileBack) {
  const std::string out = dir_.file("a.txt");
  ASSERT_EQ(cli("dump --data " + data() + " --letter A --output " + out).code, 0);
  EXPECT_EQ(test::readFile(out), gbk(u8"阿迪达斯 男式鞋\r\n阿迪王\r\n"));
}

TEST_F(CliTest, UsageAndIoErrors) {
  EXPECT_EQ(cli(search("--mode sideways x")).code, 2);
  EXPECT_EQ(cli(search("--letter AB x")).code, 2);
  EXPECT_EQ(cli(search("--category shop x")).code, 2);
  EXPECT_EQ(cli(search("--bogus x")).code, 2);
  EXPECT_EQ(cli(search("")).code, 2);        // no query
  EXPECT_EQ(cli(search("'鞋😀'")).code, 2);  // GBK cannot hold the emoji
  EXPECT_EQ(cli(search("--output")).code, 2);  // option without its value
  for (const char* threads : {"0", "-1", "x", "2x", "1025", ""})
    EXPECT_EQ(cli(search(std::string("--threads '") + threads + "' x")).code, 2) << threads;
  EXPECT_EQ(cli("frobnicate").code, 2);
  EXPECT_EQ(cli(search("-- --mode")).code, 0);  // after -- everything is the query
  EXPECT_EQ(cli(search("--output /nonexistent-dir/out.txt 阿")).code, 1);
  EXPECT_EQ(cli("search --data " + dir_.file("nowhere") + " 阿").code, 1);
  EXPECT_EQ(cli("pack --output " + data() + " --category product " + dir_.file("missing.txt")).code, 1);
  EXPECT_EQ(cli("pack --category product x").code, 2);
  EXPECT_EQ(cli("search --help").code, 0);
  EXPECT_EQ(cli("pack --help").code, 0);
}

TEST_F(CliTest, PackAddsOnlyNewKeywords) {
  test::writeFile(dir_.file("more.txt"), "阿迪王\n新词\n新词\n鞋😀\n  Nike 男式跑鞋 \n\nnike AIR\n");
  EXPECT_EQ(cli("pack --add --output " + data() + " --category product " + dir_.file("more.txt")).out,
            "added 2 keywords to " + data() + "/商品词, which now holds 10; 7 lines read, 3 duplicates skipped\n"
            "1 lines could not be made keywords (GBK cannot hold them) and were skipped:\n"
            "  " + dir_.file("more.txt") + ":4: a character GBK cannot hold (U+1F600); line skipped\n"
            "1 empty lines skipped\n");
  EXPECT_EQ(cli(search("--mode all --count")).out, "10\n");
  EXPECT_EQ(cli(search("新")).out, "新词\n");
  EXPECT_EQ(cli(search("--mode all --category store --count")).out, "2\n");
}

TEST_F(CliTest, AFailedOrKilledPackLeavesTheStoreByteForByte) {
  const auto before = test::storeFiles(data());
  for (const char* add : {"", "--add "}) {
    EXPECT_EQ(cli("pack " + std::string(add) + "--output " + data() + " --category product " + dir_.file("words.txt") +
                  " " + dir_.file("missing.txt")).code, 1) << add;
    EXPECT_EQ(test::storeFiles(data()), before) << add;
  }
  // Killed while it waits for its second list on standard input, its first written on into the new folder.
  std::string big;
  for (int i = 0; i < 300000; ++i) big += "k" + std::to_string(i) + "\n";
  test::writeFile(dir_.file("big.txt"), big);
  int in[2];
  ASSERT_EQ(::pipe(in), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(in[0], 0);
    ::close(in[1]);
    const std::string cliPath = std::string(KX_BIN_DIR) + "/kestrix-cli", out = data(), list = dir_.file("big.txt");
    ::execl(cliPath.c_str(), "kestrix-cli", "pack", "--output", out.c_str(), "--category", "product", list.c_str(), "-",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  const auto written = [&] {
    for (const auto& e : std::filesystem::recursive_directory_iterator(test::fsPath(data())))
      if (e.path().string().find(".building-") != std::string::npos && e.path().filename() == "K.txt")
        return std::filesystem::file_size(e.path()) > 48;
    return false;
  };
  for (int i = 0; i < 1000 && !written(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(written());
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(in[1]);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(test::storeFiles(data()), before);
  EXPECT_EQ(cli(search("--mode all --count")).out, "8\n");
}

// A folder without 商品词 and 店铺词 (a mangled unzip, a moved exe): one line
// on stderr says so instead of one per letter file, and nothing on stdout (no count of 0 that looks like an answer).
TEST_F(CliTest, NoStoreIsOneLineAndNoAnswer) {
  test::writeFile(dir_.file("roots.txt"), "男式\n阿迪\n");
  const std::string nowhere = "search --data " + dir_.file("nowhere") + " ";
  for (const std::string& args : {std::string("--mode middle --count 男"), std::string("--mode all --count"),
                                  "--mode middle --count --queries " + dir_.file("roots.txt")}) {
    const Result r = cli(nowhere + args);
    EXPECT_EQ(r.code, 1) << args;
    EXPECT_EQ(r.out, "") << args;
    // Its stderr through a pipe (cli() silences the last command's, here cat's).
    const std::string err = cli(nowhere + args + " 2>&1 >/dev/null | cat").out;
    EXPECT_NE(err.find("no keyword store"), std::string::npos) << err;
    EXPECT_EQ(err.find("missing"), std::string::npos) << err;  // no line per letter file
  }
}

TEST_F(CliTest, MiningAListOfRootWords) {
  // A list as Windows Notepad saves it: byte-order mark, CR LF, an empty line,
  // a repeat and a line GBK cannot hold (skipped, the run goes on).
  const std::string roots = dir_.file("roots.txt");
  test::writeFile(roots, "\xEF\xBB\xBF男式\r\n鞋\r\n\r\n男式\r\n鞋😀\r\n耐克\r\n无此词\r\n");
  const std::string batch = "--mode middle --queries " + roots;
  EXPECT_EQ(cli(search(batch + " --count")).out, "男式\t3\n鞋\t2\n耐克\t1\n无此词\t0\n\t4\n");
  // The union: every keyword once, in store order.
  const Result all = cli(search(batch));
  EXPECT_EQ(all.code, 0);
  EXPECT_EQ(all.out, "阿迪达斯 男式鞋\nNike 男式跑鞋\n男式衬衫\n【正品】耐克\n");
  EXPECT_EQ(cli(search("--mode middle --queries - --count"), roots).out, cli(search(batch + " --count")).out);
  const std::string out = dir_.file("out.txt");
  ASSERT_EQ(cli(search(batch + " --output " + out)).code, 0);
  EXPECT_EQ(test::readFile(out), gbk(u8"阿迪达斯 男式鞋\r\nNike 男式跑鞋\r\n男式衬衫\r\n【正品】耐克\r\n"));

  // Excludes, for a batch and for one query; a GBK list.
  const std::string noes = dir_.file("no.txt");
  test::writeFile(noes, "跑鞋\n衬衫\n");
  EXPECT_EQ(cli(search(batch + " --exclude " + noes + " --count")).out, "男式\t1\n鞋\t1\n耐克\t1\n无此词\t0\n\t2\n");
  test::writeFile(noes, gbk(u8"跑鞋\r\n衬衫\r\n"));
  EXPECT_EQ(cli(search("--mode middle 男式 --exclude " + noes + " --encoding gbk")).out, "阿迪达斯 男式鞋\n");
  EXPECT_EQ(cli(search("--mode all --count --exclude " + noes + " --encoding gbk")).out, "6\n");
}

TEST_F(CliTest, SplitWritesOneFilePerQueryWithSafeNames) {
  const std::string roots = dir_.file("roots.txt");
  test::writeFile(roots, "男式\na/b\n*\na b\nCON\ncon.x\n.\n\"\t\"\n");
  const std::string split = dir_.file("拆分");
  ASSERT_EQ(cli(search("--mode middle --queries " + roots + " --split " + split)).code, 0);
  EXPECT_EQ(test::readFile(split + "/index.tsv"),
            gbk(u8"file\tquery\tcount\r\n男式.txt\t男式\t3\r\na_b.txt\ta/b\t0\r\n_.txt\t*\t0\r\n"
                u8"a_b~2.txt\ta b\t0\r\n_CON.txt\tCON\t0\r\n_con.x.txt\tcon.x\t0\r\n_..txt\t.\t0\r\n"
                u8"___.txt\t\"\"\"\t\"\"\"\t0\r\n"));
  EXPECT_EQ(test::readFile(split + "/男式.txt"), gbk(u8"阿迪达斯 男式鞋\r\nNike 男式跑鞋\r\n男式衬衫\r\n"));
  EXPECT_EQ(test::readFile(split + "/_CON.txt"), "");
}

TEST_F(CliTest, SplitNamesDifferingOnlyInCaseAreToldApartAsWindowsDoes) {
  const std::string roots = dir_.file("roots.txt");
  test::writeFile(roots, "Σ\nσ\nД\nд\nＡ\nａ\nCOM0\nlpt0\nCONIN$\nconout$\n");
  const std::string split = dir_.file("split");
  ASSERT_EQ(cli(search("--mode middle --queries " + roots + " --split " + split)).code, 0);
  EXPECT_EQ(test::readFile(split + "/index.tsv"),
            gbk(u8"file\tquery\tcount\r\nΣ.txt\tΣ\t0\r\nσ~2.txt\tσ\t0\r\nД.txt\tД\t0\r\nд~2.txt\tд\t0\r\n"
                u8"Ａ.txt\tＡ\t0\r\nａ~2.txt\tａ\t0\r\n_COM0.txt\tCOM0\t0\r\n_lpt0.txt\tlpt0\t0\r\n"
                u8"_CONIN$.txt\tCONIN$\t0\r\n_conout$.txt\tconout$\t0\r\n"));
}

TEST_F(CliTest, ListsAreReadInTheirOwnEncodingAndShape) {
  // Each list's encoding is found on its own; spaces at the ends are cut.
  const std::string utf16 = std::string("\xFF\xFE", 2) + [] {
    std::string out;
    for (char16_t unit : u"男式\r\n 鞋\t\r\n") out += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    return out;
  }();
  struct Case {
    std::string name, bytes, args, out;
  } cases[] = {
      {"roots.txt", utf16, "", "男式\t3\n鞋\t2\n\t3\n"},
      {"roots.txt", gbk(u8"泄\r\n男式\r\n"), "", "泄\t0\n男式\t3\n\t3\n"},
      {"roots.csv", "关键词,人气\r\n男式,5\r\n", " --column 关键词", "男式\t3\n\t3\n"},
  };
  for (const Case& c : cases) {
    test::writeFile(dir_.file(c.name), c.bytes);
    EXPECT_EQ(cli(search("--mode middle --count --queries " + dir_.file(c.name) + c.args)).out, c.out) << c.args;
  }
  // A list of words to leave out that holds none is an error, not a run without them.
  test::writeFile(dir_.file("no.txt"), " \r\n\t\r\n");
  EXPECT_EQ(cli(search("--mode middle 男式 --exclude " + dir_.file("no.txt"))).code, 2);

  // pack keeps the first keyword of a list with a byte-order mark and reads UTF-16.
  test::writeFile(dir_.file("bom.txt"), "\xEF\xBB\xBF阿迪\n");
  test::writeFile(dir_.file("wide.txt"), utf16);
  const std::string data2 = dir_.file("data2");
  ASSERT_EQ(cli("pack --output " + data2 + " --category product " + dir_.file("bom.txt") + " " + dir_.file("wide.txt")).code, 0);
  EXPECT_EQ(cli("search --data " + data2 + " --mode all").out, "阿迪\n男式\n鞋\n");
}

TEST_F(CliTest, BatchUsageAndIoErrors) {
  const std::string roots = dir_.file("roots.txt");
  test::writeFile(roots, "\r\n\n");
  EXPECT_EQ(cli(search("--queries " + roots)).code, 2);  // no queries at all
  EXPECT_EQ(cli(search("--queries " + dir_.file("missing.txt"))).code, 1);
  test::writeFile(roots, "阿\n");
  EXPECT_EQ(cli(search("--queries " + roots + " --exclude " + dir_.file("missing.txt"))).code, 1);
  EXPECT_EQ(cli(search("--queries " + roots + " 阿")).code, 2);
  EXPECT_EQ(cli(search("--queries " + roots + " --mode all")).code, 2);
  EXPECT_EQ(cli(search("--split " + dir_.file("s") + " 阿")).code, 2);
  EXPECT_EQ(cli(search("--queries " + roots + " --count --output " + dir_.file("o"))).code, 2);
  EXPECT_EQ(cli(search("--queries " + roots + " --encoding latin1")).code, 2);
  test::writeFile(roots, "(阿\n鞋$\n");  // a bad pattern is skipped like a bad line
  EXPECT_EQ(cli(search("--mode regex --count --queries " + roots)).out, "鞋$\t2\n\t2\n");
}

// No output goes over a file the run reads, whatever name leads there: the
// run fails before it creates or empties anything.
TEST_F(CliTest, OutputsNeverGoOverWhatTheRunReads) {
  const std::string letters = data() + "/商品词", roots = dir_.file("roots.txt"), noes = dir_.file("no.txt");
  test::writeFile(roots, "A\nN\n男式\n");
  test::writeFile(noes, "跑鞋\n");
  std::filesystem::create_symlink(letters + "/N.txt", dir_.file("link.txt"));
  std::filesystem::create_hard_link(roots, dir_.file("hard.txt"));
  const std::vector<std::string> kept = {letters + "/A.txt", letters + "/N.txt", roots, noes};
  std::vector<std::string> before;
  for (const std::string& f : kept) before.push_back(test::readFile(f));
  const std::string cases[] = {
      search("--mode middle --output " + letters + "/N.txt 男式"),
      search("--mode middle --output " + dir_.file("link.txt") + " 男式"),
      search("--mode middle --output " + letters + "/../商品词/N.txt 男式"),
      search("--mode middle --queries " + roots + " --split " + letters),
      search("--mode middle --queries " + roots + " --output " + roots),
      search("--mode middle --queries " + roots + " --output " + dir_.file("hard.txt")),
      search("--mode middle 男式 --exclude " + noes + " --output " + noes),
      "dump --data " + data() + " --letter N --output " + dir_.file("link.txt"),
      "words --data " + data() + " --mode middle 男式 --output " + letters + "/N.txt",
  };
  for (const std::string& args : cases) EXPECT_EQ(cli(args).code, 1) << args;
  for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(test::readFile(kept[i]), before[i]) << kept[i];
  EXPECT_FALSE(std::filesystem::exists(test::fsPath(letters + "/index.tsv")));
}

// A run that cannot start creates nothing; one that fails part-way removes
// the outputs it made and leaves no index over files that are not whole.
TEST_F(CliTest, FailedRunsLeaveNoOutputs) {
  const std::string roots = dir_.file("roots.txt"), split = dir_.file("split"), out = dir_.file("out.txt");
  test::writeFile(roots, "男式\n鞋\n");
  const std::string nowhere = "search --data " + dir_.file("nowhere") + " --mode middle ";
  EXPECT_EQ(cli(nowhere + "--queries " + roots + " --count").out, "");
  for (const std::string& args : {nowhere + "--queries " + roots + " --split " + split, nowhere + "--output " + out + " 男式",
                                  nowhere + "--queries " + roots + " --output " + out})
    EXPECT_EQ(cli(args).code, 1) << args;
  EXPECT_FALSE(std::filesystem::exists(test::fsPath(split)));
  EXPECT_FALSE(std::filesystem::exists(test::fsPath(out)));

  // A whole run first, then one that a file size limit cuts short: it takes
  // the files it emptied with it, and the index of the first.
  ASSERT_EQ(cli(search("--mode middle --queries " + roots + " --split " + split)).code, 0);
  EXPECT_EQ(cli(search("--mode middle --queries " + roots + " --split " + split), "", "ulimit -f 0; ").code, 1);
  EXPECT_TRUE(std::filesystem::is_empty(test::fsPath(split)));
}

TEST_F(CliTest, WordsOfTheFoundKeywords) {
  const std::string words = "words --data " + data() + " ", queries = dir_.file("q.txt");
  test::writeFile(queries, "男式\n阿迪达斯\n");
  const struct {
    std::string args;
    const char* out;
  } cases[] = {
      {"--mode middle 男式 --top 3", "男式\t3\t100.00%\nnike\t1\t33.33%\n阿迪达斯\t1\t33.33%\n"},
      {"--mode middle 男式 --root --min-length 2", "nike\t1\t33.33%\n阿迪达斯\t1\t33.33%\n衬衫\t1\t33.33%\n跑鞋\t1\t33.33%\n"},
      {"--mode right 鞋 --pairs", "男式 鞋\t1\t50.00%\n"},  // 跑鞋 is one word
      {"--mode all --min-length 3", "nike\t2\t25.00%\nair\t1\t12.50%\n阿迪达斯\t1\t12.50%\n"},
      {"--mode left zzz", ""},
      {"--queries " + queries + " --root --mode middle --min-length 3", "nike\t1\t33.33%\n"},
  };
  for (const auto& c : cases) {
    const Result r = cli(words + c.args);
    EXPECT_EQ(r.code, 0) << c.args;
    EXPECT_EQ(r.out, c.out) << c.args;
  }
  // The table as a file: GBK, CR LF.
  ASSERT_EQ(cli(words + "--mode middle 耐克 --output " + dir_.file("w.txt")).code, 0);
  EXPECT_EQ(test::readFile(dir_.file("w.txt")), gbk("耐克\t1\t100.00%\r\n正品\t1\t100.00%\r\n"));

  for (const std::string& bad : std::vector<std::string>{"--mode pinyin adds --pairs", "--mode all --root", "--count 男式", "--top 0 男式",
                                "--min-length x 男式", "--pairs --queries " + queries, "--bogus 男式"})
    EXPECT_EQ(cli(words + bad).code, 2) << bad;
  EXPECT_EQ(cli(words + "--output " + dir_.file("no/such/dir/w.txt") + " 男式").code, 1);
}

}  // namespace
}  // namespace kx
