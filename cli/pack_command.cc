// kestrix-cli pack: builds a keyword store from plain keyword lists.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/list_options.h"
#include "platform/file_util.h"
#include "config/keyword_counts.h"
#include "search/store/category_build.h"
#include "text/gbk_codec.h"

namespace kx::cli {
namespace {

// Used as a printf format, with %s taking kListOptionsHelp, so a literal percent sign here would
// need doubling.
constexpr char kHelp[] =
    "usage: kestrix-cli pack --output DIR --category product|store [--add] [LIST OPTIONS] FILE...\n"
    "\n"
    "Builds the 27 enciphered letter files of one category under DIR/商品词/ or DIR/店铺词/\n"
    "from keyword lists (one keyword per line; FILE - reads standard input), and writes\n"
    "that category's counts into DIR/词数.ini, keeping the other category's counts.\n"
    "With --add, every keyword stored in the category stays and a keyword of the lists is\n"
    "added only when the category does not hold it already (the same bytes; a repeat in\n"
    "the lists is added once); pack reports how many were added and how many skipped.\n"
    "\n"
    "The category is written into a new folder beside DIR's and takes the old one's place\n"
    "only when it is whole: a failed or stopped pack leaves the store as it was. On Windows\n"
    "close Kestrix first, which keeps the letter files open.\n"
    "\n"
    "A keyword goes to the letter of its first character: the pinyin initial of a Chinese\n"
    "character, a Latin letter in upper case, a digit to 0-9. A keyword whose first\n"
    "character has no letter (a symbol, a radical, a full-width form) goes to the letter\n"
    "of its first character that has one, or to 0-9 when none has; pack reports how many.\n"
    "Spaces at either end of a keyword are cut. Empty lines are skipped, and so are\n"
    "lines that GBK cannot hold; pack reports both. FILE is .txt, .csv or .xlsx:\n"
    "\n"
    "%s";

// Feeds every keyword of one list to the build, printing what reading it
// found; false with *error when it cannot be read.
bool packFile(const std::string& name, const ListOptions& lists, CategoryBuild& build, ListReport& report,
              std::string* error) {
  std::int64_t keywords = 0;
  // Each keyword is passed straight to the build as it is read; the line number is not used.
  const bool ok = readList(
      listSource(name, lists),
      [&](std::string_view keyword, int) {
        build.add(keyword);
        ++keywords;
      },
      &report, error);
  // The summary is printed only when the whole list was read.
  if (ok) reportList(name, report, keywords);
  return ok;
}

// Lists the first of the lines a list left out, and how many more there were.
void printSkipped(const std::string& name, const ListReport& report) {
  // At most 20 skipped lines are listed per file, and the rest are only counted.
  constexpr std::size_t kShown = 20;
  for (std::size_t i = 0; i < report.unusable.size() && i < kShown; ++i)
    std::printf("  %s\n", describeSkipped(name, report.unusable[i]).c_str());
  if (report.unusable.size() > kShown) std::printf("  ... and %zu more\n", report.unusable.size() - kShown);
}

}  // namespace

int runPackCommand(int argc, char** argv) {
  ArgReader args(argc, argv);
  std::string error, output;
  ListOptions lists;
  std::optional<KeywordCategory> category;
  std::vector<std::string> files;
  BuildMode mode = BuildMode::Replace;
  while (args.more()) {
    std::string a = args.next();
    // Options are matched only while args.positional() is false; once it is true, every argument
    // falls to the checks below.
    if (!args.positional() && a == "--help") {
      std::printf(kHelp, kListOptionsHelp);
      return kExitOk;
    }
    if (!args.positional() && a == "--add") {
      mode = BuildMode::Add;
      continue;
    }
    if (!args.positional() && (a == "--output" || a == "--category" || isListOption(a))) {
      auto v = args.value(a, &error);
      if (!v) return fail(kExitUsage, error);
      if (a == "--output") output = *v;
      if (isListOption(a))
        if (auto code = setListOption(a, *v, lists)) return *code;
      // category is assigned inside the test, so a bad value leaves it unset and fails here.
      if (a == "--category" && !(category = parseCategory(*v)))
        return fail(kExitUsage, "--category takes product or store, not '" + *v + "'");
    } else if (args.isOption(a)) {
      return fail(kExitUsage, "unknown option '" + a + "' (try kestrix-cli pack --help)");
    } else {
      files.push_back(a);
    }
  }
  if (output.empty()) return fail(kExitUsage, "--output DIR is required");
  if (!category) return fail(kExitUsage, "--category product|store is required");
  if (files.empty()) return fail(kExitUsage, "no keyword list given (FILE..., or - for standard input)");

  // The build is set up before any list is read, and a fault from setting it up stops the run at
  // once.
  CategoryBuild build(output, *category, mode, storeCountsFile());
  if (build.fault().kind != BuildFault::None) return fail(kExitIo, build.fault().text());
  std::vector<ListReport> reports(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The first list that cannot be read stops the pack before finish, which is why the message
    // says the store was left as it was.
    if (!packFile(files[i], lists, build, reports[i], &error))
      return fail(kExitIo, "cannot read " + error + "; the store was left as it was");
  }
  if (!build.finish()) return fail(kExitIo, build.fault().text() + "; the store was left as it was");

  const BuildReport& built = build.report();
  const std::string where = output + "/" + std::string(categoryFolder(*category));
  // Lines, skipped lines and empty lines are totalled over all lists for the report.
  std::int64_t lines = 0, unusable = 0, empty = 0;
  for (const ListReport& r : reports) {
    lines += r.lines;
    unusable += static_cast<std::int64_t>(r.unusable.size());
    empty += r.empty;
  }
  // With --add the report gives keywords added, the category's new total, lines read and
  // duplicates skipped. Replace gives only the total, counts[kAllIndex].
  if (mode == BuildMode::Add) {
    std::printf("added %lld keywords to %s, which now holds %lld; %lld lines read, %lld duplicates skipped\n",
                static_cast<long long>(built.added), where.c_str(), static_cast<long long>(built.counts[kAllIndex]),
                static_cast<long long>(lines), static_cast<long long>(built.duplicates));
  } else {
    std::printf("packed %lld keywords into %s\n", static_cast<long long>(built.counts[kAllIndex]), where.c_str());
  }
  if (built.placedByRule > 0) {
    std::printf("%lld keywords start with a character that has no letter and were placed by their first letter"
                " (or 0-9), e.g.:\n",
                static_cast<long long>(built.placedByRule));
    // The examples are held in GBK and converted to UTF-8 for printing.
    for (const std::string& kw : built.placedExamples) std::printf("  %s\n", gbkToUtf8(kw).c_str());
  }
  if (unusable > 0) {
    std::printf("%lld lines could not be made keywords (GBK cannot hold them) and were skipped:\n",
                static_cast<long long>(unusable));
    for (std::size_t i = 0; i < files.size(); ++i) printSkipped(files[i], reports[i]);
  }
  if (empty > 0) std::printf("%lld empty lines skipped\n", static_cast<long long>(empty));
  // Skipped and empty lines are only reported, so the pack still exits with kExitOk.
  return kExitOk;
}

}  // namespace kx::cli
