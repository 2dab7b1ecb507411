// kestrix-cli search: one search run over the store, like the window's, with
// the matches printed, counted or exported; or a batch of queries (see
// batch_search.h).
#include <cstdio>
#include <optional>
#include <vector>
#include <string>

#include "cli/batch_search.h"
#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/search_common.h"
#include "cli/search_options.h"
#include "cli/single_search.h"
#include "platform/file_util.h"
#include "search/run/file_sink.h"
#include "search/run/search_run.h"
#include "text/gbk_codec.h"

namespace kx::cli {
namespace {

// Progress goes to a terminal.
class CliHost : public SearchHost {
 public:
  bool pump(const SearchProgress& progress) override {
    if (progress_.shown() && ++calls_ % 4096 == 0) progress_.show(text(progress));
    return true;
  }

 private:
  static std::string text(const SearchProgress& p) {
    return (p.letter ? "正在查询 " + letterIndexName(p.letter) + " 索引下的关键词.." : std::string()) +
           std::to_string(p.matches);
  }

  ProgressLine progress_;
  unsigned calls_ = 0;
};

class CountSink : public ResultSink {
 public:
  void add(std::string_view) override {}
  void addLines(std::string_view, long) override {}
};

}  // namespace

int runSingleSearch(const SearchOptions& o, ResultSink* into) {
  const bool regexMode = o.mode == MatchMode::MatchWildcard || o.mode == MatchMode::MatchRegex;
  // Only these modes pay for setting the engine up.
  std::optional<RegexMatcher> matcher;
  if (regexMode) {
    matcher.emplace();
    // The window finds nothing for a bad pattern; a script is better served by an error.
    if (!matcher->engineAvailable()) return fail(kExitIo, "the regular-expression engine could not be set up");
    const std::string error = setSearchPattern(*matcher, o.mode, o.query);
    if (!error.empty()) return fail(kExitUsage, error);
  }
  KeywordStore store;
  if (store.openStore(o.dataDir) == 0) return failNoStore(o.dataDir);
  // Nothing is created before the run is known to start, nor over a file it reads.
  if (const int code = reportMissingInputs(store, o, {o.query})) return code;
  if (!o.output.empty()) {
    if (auto code = refuseOutputOverInput(o.output, searchInputs(o, {o.query}))) return *code;
  }
  const bool outputIsNew = !o.output.empty() && !fileExists(o.output);

  FileSink fileSink;
  StdoutSink stdoutSink;
  CountSink countSink;
  ResultSink* sink = into ? into : &stdoutSink;
  if (o.count) sink = &countSink;
  if (!o.output.empty()) {
    if (!fileSink.open(o.output)) return fail(kExitIo, "cannot create " + o.output + ": " + fileSink.errorText());
    sink = &fileSink;
  }

  const SearchRequest request{o.mode, o.query, o.letter, o.category, RunThreads{o.threads}};
  CliHost host;
  const SearchOutcome outcome = runSearch(store, request, matcher ? &*matcher : nullptr, *sink, &host);

  std::vector<int> missing, unread;
  for (const LetterFileId& f : outcome.missing) missing.push_back(f.letter);
  for (const LetterFileId& f : outcome.unread) unread.push_back(f.letter);
  int code = reportLetterFiles(o.dataDir, o.category, missing, unread);
  if (!o.output.empty() && !fileSink.close()) {
    code = fail(kExitIo, "writing " + o.output + " failed after " + std::to_string(fileSink.written()) +
                             " keywords: " + fileSink.errorText());
  }
  if (regexMode && matcher->limitHitCount() > 0)
    std::fprintf(stderr, "kestrix-cli: %lld keywords took the pattern too long to decide and count as no match\n",
                 static_cast<long long>(matcher->limitHitCount()));
  if (o.count) std::printf("%lld\n", static_cast<long long>(outcome.matches));
  if (std::fflush(stdout) != 0 || stdoutSink.failed()) code = fail(kExitIo, "writing to standard output failed");
  if (code != kExitOk && outputIsNew) removeIncomplete(o.output);
  return code;
}

int runSearchCommand(int argc, char** argv) {
  SearchOptions o;
  if (auto code = parseSearchOptions(argc, argv, o)) return *code;
  // Words to leave out need the batch's scanners, even for one query.
  if (!o.queriesFile.empty() || !o.excludeFile.empty()) return runBatchSearch(o);
  return runSingleSearch(o);
}

}  // namespace kx::cli
