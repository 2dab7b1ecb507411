// kestrix-cli pack: builds a keyword store from plain keyword lists.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/list_options.h"
#include "platform/file_util.h"
#include "config/keyword_counts.h"
#include "search/store/store_packer.h"
#include "text/gbk_codec.h"

namespace kx::cli {
namespace {

constexpr char kHelp[] =
    "usage: kestrix-cli pack --output DIR --category product|store [LIST OPTIONS] FILE...\n"
    "\n"
    "Builds the 27 enciphered letter files of one category under DIR/商品词/ or DIR/店铺词/\n"
    "from keyword lists (one keyword per line; FILE - reads standard input), and writes\n"
    "that category's counts into DIR/词数.ini, keeping the other category's counts.\n"
    "\n"
    "A keyword goes to the letter of its first character: the pinyin initial of a Chinese\n"
    "character, a Latin letter in upper case, a digit to 0-9. A keyword whose first\n"
    "character has no letter (a symbol, a radical, a full-width form) goes to the letter\n"
    "of its first character that has one, or to 0-9 when none has; pack reports how many.\n"
    "Spaces at either end of a keyword are cut. Empty lines are skipped, and so are\n"
    "lines that GBK cannot hold; pack reports both. FILE is .txt, .csv or .xlsx:\n"
    "\n"
    "%s";

// Feeds every keyword of one list to the packer, printing what reading it
// found; false with *error when it cannot be read.
bool packFile(const std::string& name, const ListOptions& lists, StorePacker& packer, ListReport& report,
              std::string* error) {
  std::int64_t keywords = 0;
  const bool ok = readList(
      listSource(name, lists),
      [&](std::string_view keyword, int) {
        packer.add(keyword);
        ++keywords;
      },
      &report, error);
  if (ok) reportList(name, report, keywords);
  return ok;
}

// Lists the first of the lines a list left out, and how many more there were.
void printSkipped(const std::string& name, const ListReport& report) {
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
  while (args.more()) {
    std::string a = args.next();
    if (!args.positional() && a == "--help") {
      std::printf(kHelp, kListOptionsHelp);
      return kExitOk;
    }
    if (!args.positional() && (a == "--output" || a == "--category" || isListOption(a))) {
      auto v = args.value(a, &error);
      if (!v) return fail(kExitUsage, error);
      if (a == "--output") output = *v;
      if (isListOption(a))
        if (auto code = setListOption(a, *v, lists)) return *code;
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

  StorePacker packer(output, *category);
  if (!packer.ok()) return fail(kExitIo, "cannot create " + packer.error());
  std::vector<ListReport> reports(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!packFile(files[i], lists, packer, reports[i], &error)) return fail(kExitIo, "cannot read " + error);
  }
  if (!packer.finish()) return fail(kExitIo, "writing " + packer.error() + " failed");
  if (!writeCounts(output, *category, packer.counts()))
    return fail(kExitIo, "cannot write " + output + "/词数.ini");

  const auto& counts = packer.counts();
  std::printf("packed %lld keywords into %s/%s\n", static_cast<long long>(counts[kAllIndex]), output.c_str(),
              std::string(categoryFolder(*category)).c_str());
  if (packer.placedByRule() > 0) {
    std::printf("%lld keywords start with a character that has no letter and were placed by their first letter"
                " (or 0-9), e.g.:\n",
                static_cast<long long>(packer.placedByRule()));
    for (const std::string& kw : packer.placedExamples()) std::printf("  %s\n", gbkToUtf8(kw).c_str());
  }
  std::int64_t unusable = 0, empty = 0;
  for (const ListReport& r : reports) {
    unusable += static_cast<std::int64_t>(r.unusable.size());
    empty += r.empty;
  }
  if (unusable > 0) {
    std::printf("%lld lines could not be made keywords (GBK cannot hold them) and were skipped:\n",
                static_cast<long long>(unusable));
    for (std::size_t i = 0; i < files.size(); ++i) printSkipped(files[i], reports[i]);
  }
  if (empty > 0) std::printf("%lld empty lines skipped\n", static_cast<long long>(empty));
  return kExitOk;
}

}  // namespace kx::cli
