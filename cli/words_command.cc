// kestrix-cli words: which words the keywords of a search are made of, and
// how many keywords hold each.
#include <cstdio>
#include <string>

#include "cli/batch_search.h"
#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/search_common.h"
#include "cli/search_options.h"
#include "cli/single_search.h"
#include "platform/file_util.h"
#include "search/words/word_counter.h"
#include "text/gbk_codec.h"

namespace kx::cli {
namespace {

constexpr char kHelp[] =
    "usage: kestrix-cli words [OPTIONS] [--] QUERY\n"
    "       kestrix-cli words [OPTIONS] --queries FILE\n"
    "\n"
    "Searches the keyword store as kestrix-cli search does and prints the words the\n"
    "found keywords are made of: word, number of keywords holding it and their share\n"
    "of all found (TSV, UTF-8), most frequent first. Runs of Latin letters and digits\n"
    "are one word, in lower case; spaces and punctuation are none.\n"
    "\n"
    "  --data DIR, --category C, --letter L, --mode M, --threads N, --exclude FILE,\n"
    "  --queries FILE, --encoding E, --column C, --sheet NAME   as for kestrix-cli search\n"
    "  --top N               print only the N most frequent words\n"
    "  --min-length N        leave out words of fewer than N characters\n"
    "  --root                leave out the words of the query (of every query) itself\n"
    "  --pairs               count the words right before and after the query instead,\n"
    "                        printed with it (\"新款 连衣裙\", \"连衣裙 女\")\n"
    "  --output FILE         write the table to FILE (GBK, CR LF after every line)\n"
    "\n"
    "--root and --pairs need the query's words: a left, middle or right search.\n"
    "Exit status: 0 done (also with 0 matches), 1 I/O error, 2 usage error.\n";

struct WordsOptions {
  // -1 never equals a row count, so the row loop in runWordsCommand never stops early.
  long long top = -1;  // every word
  // With 1, every word passes the length filter.
  int minLength = 1;
  bool root = false;
  bool pairs = false;
};

std::optional<long long> parseCount(const std::string& v) {
  // At most nine digits keeps stoll far from overflow and keeps --min-length within int for the
  // cast below.
  if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const long long n = std::stoll(v);
  return n >= 1 ? std::optional<long long>(n) : std::nullopt;
}

std::optional<int> takeOption(const std::string& a, ArgReader& args, WordsOptions& w) {
  if (a == "--root" || a == "--pairs") {
    (a == "--root" ? w.root : w.pairs) = true;
    return kExitOk;
  }
  // nullopt hands every other option back to parseSearchOptions.
  if (a != "--top" && a != "--min-length") return std::nullopt;
  std::string error;
  auto v = args.value(a, &error);
  if (!v) return fail(kExitUsage, error);
  auto n = parseCount(*v);
  if (!n) return fail(kExitUsage, a + " takes a whole number from 1, not '" + *v + "'");
  if (a == "--top") w.top = *n;
  else w.minLength = static_cast<int>(*n);
  return kExitOk;
}

// The combinations words does not take, as a usage error.
std::optional<int> checkCombination(const SearchOptions& o, const WordsOptions& w) {
  // words prints its own table, so search's count and split outputs are refused.
  if (o.count || !o.splitDir.empty()) return fail(kExitUsage, "words takes neither --count nor --split");
  const bool literal =
      o.mode == MatchMode::MatchLeft || o.mode == MatchMode::MatchMiddle || o.mode == MatchMode::MatchRight;
  if ((w.root || w.pairs) && !literal) return fail(kExitUsage, "--root and --pairs need a left, middle or right search");
  if (w.pairs && !o.queriesFile.empty()) return fail(kExitUsage, "--pairs takes one query, not --queries");
  // queryTexts reads the list before the search starts, and a list on standard input cannot be
  // read a second time.
  if (w.root && o.queriesFile == "-") return fail(kExitUsage, "--root needs the queries in a file, not on standard input");
  return std::nullopt;
}

// The queries, whose words --root leaves out.
std::optional<std::vector<std::string>> queryTexts(const SearchOptions& o, int* code) {
  // For a single query the list holds only o.query; with --queries, the file's words replace it.
  std::vector<std::string> queries = {o.query};
  if (!o.queriesFile.empty()) {
    std::string error;
    auto list = readWordList(listSource(o.queriesFile, o.lists), &error);
    if (!list) {
      *code = fail(kExitIo, "cannot read " + error);
      return std::nullopt;
    }
    queries = list->words;
  }
  return queries;
}

// Writes the rows to standard output (UTF-8, LF) or to path (GBK, CR LF).
int writeTable(const WordCounts& counts, const std::vector<const WordCount*>& rows, const std::string& path) {
  std::FILE* out = stdout;
  // out is reassigned inside the condition; it stays stdout when path is empty.
  if (!path.empty() && !(out = openStdioFile(path, "wb"))) return fail(kExitIo, "cannot create " + path);
  std::string line;
  for (const WordCount* w : rows) {
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "\t%lld\t%.2f%%", static_cast<long long>(w->keywords),
                  100.0 * static_cast<double>(w->keywords) / static_cast<double>(counts.keywords));
    // Standard output gets UTF-8 with LF, while the file keeps GBK with CR LF.
    line = (path.empty() ? tsvField(gbkToUtf8(w->word)) : tsvField(w->word)) + numbers + (path.empty() ? "\n" : "\r\n");
    // A short write ends the loop, and the ferror check below turns it into the exit code.
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) break;
  }
  bool failed = std::ferror(out) != 0 || std::fflush(out) != 0;
  // fclose runs even after an earlier failure, so the file is always released.
  if (!path.empty()) failed = std::fclose(out) != 0 || failed;
  if (failed) return fail(kExitIo, "writing " + (path.empty() ? std::string("to standard output") : path) + " failed");
  return kExitOk;
}

}  // namespace

int runWordsCommand(int argc, char** argv) {
  SearchOptions o;
  WordsOptions w;
  // The lambda captures w by reference, so the options taken during parsing land in this
  // WordsOptions.
  const MoreOptions more{kHelp, [&w](const std::string& a, ArgReader& args) { return takeOption(a, args, w); }};
  if (auto code = parseSearchOptions(argc, argv, o, &more)) return *code;
  if (auto code = checkCombination(o, w)) return *code;

  std::string error;
  const auto table = WordTable::loadBesideProgram(&error);
  if (!table) return fail(kExitIo, error);
  if (!o.output.empty()) {
    // The table is written after the run; it goes over none of the files a search of the category reads.
    std::vector<std::string> inputs = letterFilePaths(o.dataDir, o.category, kAllIndex);
    for (std::string& list : searchInputs(o, {})) inputs.push_back(std::move(list));
    if (auto code = refuseOutputOverInput(o.output, inputs)) return *code;
  }
  int code = kExitOk;
  std::vector<std::string> queries;
  // Only --root needs the query texts; otherwise queries stays empty and removeWordsOf has nothing
  // to drop.
  if (w.root) {
    auto texts = queryTexts(o, &code);
    if (!texts) return code;
    queries = std::move(*texts);
  }

  // With --pairs the counter gets the single query, around which it counts neighbouring words;
  // otherwise it gets an empty view.
  WordCounter counter(*table, o.threads, w.pairs ? std::string_view(o.query) : std::string_view());
  SearchOptions search = o;
  search.output.clear();  // the table goes there, not the keywords
  // As search does: the batch's scanners only where words are left out or a list is searched.
  const bool batch = !o.queriesFile.empty() || !o.excludeFile.empty();
  // The run's code is kept, and the counts are still collected, so a failed run can print a
  // partial table to stdout.
  code = batch ? runBatchSearch(search, &counter) : runSingleSearch(search, &counter);
  WordCounts counts = counter.finish();
  removeWordsOf(*table, queries, counts);

  std::vector<const WordCount*> rows;
  for (const WordCount& c : counts.words) {
    // top limits printed rows, not words seen, so words shorter than minLength do not use up a
    // place.
    if (static_cast<long long>(rows.size()) == w.top) break;
    if (c.length >= w.minLength) rows.push_back(&c);
  }
  if (code != kExitOk && !o.output.empty()) return code;  // no file holds a table that lacks words
  const int written = writeTable(counts, rows, o.output);
  // A search error takes priority over a write error; on stdout, a failed run still prints its
  // table before that code is returned.
  return code != kExitOk ? code : written;
}

}  // namespace kx::cli
