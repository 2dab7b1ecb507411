/*
 * Handles the list options that the commands reading lists share: it checks each value and turns
 * the options into a ListSource. readCliList reads a list through readWordList, prints each
 * skipped line, then prints one summary line of what reportList found, all on stderr, and returns
 * the words or an I/O exit code.
 */
#include "cli/list_options.h"

#include <cstdio>

#include "cli/cli_common.h"

namespace kx::cli {

const char kListOptionsHelp[] =
    "  --encoding E          read the lists as utf-8 or gbk (default: found per file: a\n"
    "                        byte-order mark for UTF-8 or UTF-16, else UTF-8 when every line\n"
    "                        is UTF-8, else GBK)\n"
    "  --column C            .csv and .xlsx lists: the column, by number from 1 or by its\n"
    "                        heading (default: the first column)\n"
    "  --sheet NAME          .xlsx lists: the sheet (default: the first)\n";

bool isListOption(const std::string& a) { return a == "--encoding" || a == "--column" || a == "--sheet"; }

std::optional<int> setListOption(const std::string& a, const std::string& v, ListOptions& o) {
  if (a == "--encoding") {
    // Only these two spellings are accepted; leaving encoding unset lets each file's encoding be
    // detected.
    if (v != "utf-8" && v != "gbk") return fail(kExitUsage, "--encoding takes utf-8 or gbk, not '" + v + "'");
    o.encoding = v == "gbk" ? TextEncoding::Gbk : TextEncoding::Utf8;
  } else if (a == "--column") {
    o.column = v;
  } else {
    o.sheet = v;
  }
  return std::nullopt;
}

ListSource listSource(const std::string& path, const ListOptions& o) {
  return ListSource{path, o.column, o.sheet, o.encoding};
}

void reportList(const std::string& path, const ListReport& r, std::int64_t keywords) {
  std::string where = path == "-" ? std::string("standard input") : path;
  std::string what;
  // An .xlsx is described by its sheet, any other file by its encoding; the column part is added
  // only for .csv and .xlsx.
  if (r.format == ListFormat::Xlsx) {
    what = "sheet \"" + r.sheet + "\", ";
  } else {
    what = std::string(encodingName(r.encoding)) + ", ";
  }
  if (r.format != ListFormat::Text) {
    what += "column " + std::to_string(r.column);
    if (r.headerRow > 0) what += " below its heading in row " + std::to_string(r.headerRow);
    what += ", ";
  }
  // The singular form is used only for exactly 1, so 0 reads "0 words".
  const auto count = [](std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  what += count(keywords, "word", "words");
  if (r.trimmed > 0) what += ", " + count(r.trimmed, "with spaces cut from its ends", "with spaces cut from their ends");
  if (!r.unusable.empty())
    what += ", " + count(static_cast<std::int64_t>(r.unusable.size()), "line skipped", "lines skipped");
  std::fprintf(stderr, "kestrix-cli: %s: %s\n", where.c_str(), what.c_str());
}

std::optional<WordList> readCliList(const std::string& path, const ListOptions& o, int* code) {
  std::string error;
  auto list = readWordList(listSource(path, o), &error);
  if (!list) {
    *code = fail(kExitIo, "cannot read " + error);
    return std::nullopt;
  }
  // Each skipped line is a note that leaves the exit code unchanged.
  for (const SkippedLine& skipped : list->report.unusable) fail(kExitOk, describeSkipped(path, skipped));
  reportList(path, list->report, static_cast<std::int64_t>(list->words.size()));
  return list;
}

}  // namespace kx::cli
