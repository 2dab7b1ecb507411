// Exported tables read back through the list reader, and failed exports.
#include "sheet/table_writer.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/error_reason.h"
#include "sheet/list_reader.h"
#include "support/test_util.h"
#ifdef _WIN32
#include "platform/wide_text.h"
#endif

namespace kx {
namespace {

// Points the system's temporary folder at utf8 (empty: back to the default).
void setTemporaryFolder(const std::string& utf8) {
#ifdef _WIN32
  for (const wchar_t* name : {L"TMP", L"TEMP"}) _wputenv_s(name, toWide(utf8).c_str());
#else
  test::setEnv("TMPDIR", utf8.empty() ? nullptr : utf8.c_str());
#endif
}

std::string wordsOf(const std::string& path, const std::string& column) {
  std::string error;
  auto list = readWordList(ListSource{path, column, "", std::nullopt}, &error);
  if (!list) return "error: " + error;
  std::string out;
  for (const std::string& w : list->words) out += (out.empty() ? "" : "|") + gbkToUtf8(w);
  return out;
}

TEST(TableWriterTest, ExportsReadBackAndFailuresLeaveTheOldFile) {
  test::TempDir dir;
  // A temporary folder with a Chinese name: libxlsxwriter opens its files
  // through the C library, in the ANSI code page on Windows.
  const std::string temp = dir.file("临时");
  ASSERT_TRUE(makeFolder(temp));
  setTemporaryFolder(temp);
  const Table table{{"词", "数量"}, {{std::string("男式"), 3.0}, {std::string(" a,\"b\""), 12345678901.0}}};
  std::string error;
  for (const char* name : {"表.csv", "表.xlsx"}) {
    const std::string path = dir.file(name);
    const bool csv = listFormatOf(path) == ListFormat::Csv;
    ASSERT_TRUE(csv ? writeCsvTable(path, table, &error) : writeXlsxTable(path, table, "词数", &error)) << error;
    EXPECT_EQ(wordsOf(path, "词"), "男式|a,\"b\"") << name;
    EXPECT_EQ(wordsOf(path, "数量"), "3|12345678901") << name;
  }
  setTemporaryFolder("");

  const std::string old = dir.file("old.xlsx");
  test::writeFile(old, "old");
  EXPECT_FALSE(writeXlsxTable(old, table, "bad[name]", &error));
  EXPECT_EQ(test::readFile(old), "old");
  EXPECT_FALSE(writeCsvTable(dir.file("missing/t.csv"), table, &error));
  EXPECT_EQ(error, errorReason(ENOENT));
}

}  // namespace
}  // namespace kx
