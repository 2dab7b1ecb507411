/*
 * Runs a search with a list of queries, or with an exclude list, over the keyword store in one
 * pass. collectQueries takes the queries from the queries file or the one query, and builds a
 * regex matcher for each where the mode is wildcard or regex. runBatchSearch opens the store,
 * checks the inputs, refuses any output that is also an input, and opens the file and split
 * outputs. It then hands a CliBatchSink to runBatch, which passes each match on to those outputs.
 * Afterwards it reports letter files and counts, and on any failure removes an output this run
 * created and discards the split files.
 */
#include "cli/batch_search.h"

#include <memory>

#include "cli/cli_common.h"
#include "cli/search_common.h"
#include "cli/split_output.h"
#include "platform/file_util.h"
#include "platform/native_file.h"
#include "search/run/batch_run.h"
#include "search/run/file_sink.h"
#include "text/gbk_codec.h"

namespace kx::cli {
namespace {

// The queries of the run, with their regex matchers where the mode needs them.
struct Queries {
  // In the regex modes matchers[i] belongs to texts[i], because a skipped line adds to neither; in
  // other modes matchers stays empty.
  std::vector<std::string> texts;  // GBK
  std::vector<std::unique_ptr<RegexMatcher>> matchers;
};

// Builds the queries from the options; an exit code when the run cannot start.
std::optional<int> collectQueries(const SearchOptions& o, Queries& q) {
  const bool batch = !o.queriesFile.empty();
  WordList list;
  if (batch) {
    int code = kExitOk;
    auto read = readCliList(o.queriesFile, o.lists, &code);
    if (!read) return code;
    list = std::move(*read);
  } else {
    // A single query gets line number 0, which is only read in the batch error message below.
    list.words = {o.query};
    list.lineNumbers = {0};
  }
  const bool regexMode = o.mode == MatchMode::MatchWildcard || o.mode == MatchMode::MatchRegex;
  for (std::size_t i = 0; i < list.words.size(); ++i) {
    if (regexMode) {
      auto matcher = std::make_unique<RegexMatcher>();
      if (!matcher->engineAvailable()) return fail(kExitIo, "the regular-expression engine could not be set up");
      const std::string error = setSearchPattern(*matcher, o.mode, list.words[i]);
      if (!error.empty()) {
        // A bad pattern in the one query stops the run with a usage error. In a batch the line is
        // reported as a note, which leaves the exit code as it is, and then skipped.
        if (!batch) return fail(kExitUsage, error);
        fail(kExitOk, o.queriesFile + ":" + std::to_string(list.lineNumbers[i]) + ": " + error + "; line skipped");
        continue;
      }
      q.matchers.push_back(std::move(matcher));
    }
    q.texts.push_back(std::move(list.words[i]));
  }
  // This can only happen in a batch, since a single query is either kept or has already returned
  // above.
  if (q.texts.empty()) return fail(kExitUsage, "no queries in " + o.queriesFile);
  return std::nullopt;
}

// Hands the matches on to the chosen output and draws the progress.
class CliBatchSink : public BatchSink {
 public:
  // Either pointer may be null, and each match goes only to the outputs that are set.
  CliBatchSink(ResultSink* keywords, SplitOutput* split) : keywords_(keywords), split_(split) {}

  void add(std::string_view keyword, std::span<const std::uint32_t> queries) override {
    if (keywords_) keywords_->add(keyword);
    if (split_) split_->add(keyword, queries);
  }
  bool wantsProgress() const override { return progress_.shown(); }
  void progress(const BatchProgress& p) override {
    progress_.show("files " + std::to_string(p.filesDone) + "/" + std::to_string(p.filesTotal) + ", keywords read " +
                   std::to_string(p.keywordsRead) + ", matches " + std::to_string(p.matches));
  }

 private:
  ResultSink* const keywords_;
  SplitOutput* const split_;
  ProgressLine progress_;
};

}  // namespace

int runBatchSearch(const SearchOptions& o, ResultSink* into) {
  const bool batch = !o.queriesFile.empty();
  Queries q;
  if (auto code = collectQueries(o, q)) return *code;
  std::optional<WordList> excludeList;
  if (!o.excludeFile.empty()) {
    int code = kExitOk;
    excludeList = readCliList(o.excludeFile, o.lists, &code);
    if (!excludeList) return code;
    // Leaving out nothing would look like success while every word to leave out was lost.
    if (excludeList->words.empty()) return fail(kExitUsage, "no words to leave out in " + o.excludeFile);
  }
  const ExcludeWords exclude(excludeList ? excludeList->words : std::vector<std::string>{});

  KeywordStore store;
  // A store that opens with 0 is treated as no store at all.
  if (store.openStore(o.dataDir) == 0) return failNoStore(o.dataDir);
  // Nothing is created before the run is known to start, nor over a file it reads.
  if (const int code = reportMissingInputs(store, o, q.texts)) return code;
  const std::vector<std::string> inputs = searchInputs(o, q.texts);
  std::vector<std::string> labels;
  for (const std::string& text : q.texts) labels.push_back(gbkToUtf8(text));
  // Split file paths come from the UTF-8 labels of the queries; they and --output are all checked
  // against the inputs before anything is opened.
  std::vector<std::string> outputs = o.splitDir.empty() ? std::vector<std::string>{} : SplitOutput::paths(o.splitDir, labels);
  if (!o.output.empty()) outputs.push_back(o.output);
  for (const std::string& output : outputs) {
    if (auto code = refuseOutputOverInput(output, inputs)) return *code;
  }
  // This is decided before the file is opened, so that a failure removes only a file this run
  // created.
  const bool outputIsNew = !o.output.empty() && !fileExists(o.output);

  StdoutSink stdoutSink;
  FileSink fileSink;
  SplitOutput split;
  // into wins; otherwise --count or a split run gets no keyword sink, and standard output is used
  // in every other case; --output replaces all of these. For example, --count with a queries file
  // and no --output leaves keywords null, so matches are only counted.
  ResultSink* keywords = into ? into : o.count || !o.splitDir.empty() ? nullptr : &stdoutSink;
  if (!o.output.empty()) {
    if (!fileSink.open(o.output)) return fail(kExitIo, "cannot create " + o.output + ": " + fileSink.errorText());
    keywords = &fileSink;
  }
  if (!o.splitDir.empty()) {
    std::string error;
    if (!split.open(o.splitDir, q.texts, labels, &error)) {
      split.discard();
      // The --output file was already created above, so it is removed here as well when this run
      // made it.
      if (outputIsNew) removeFile(o.output);
      return fail(kExitIo, error);
    }
  }

  BatchSearch search;
  search.mode = o.mode;
  search.category = o.category;
  search.letter = o.letter;
  search.queries = q.texts;
  search.exclude = exclude.empty() ? nullptr : &exclude;
  search.threads = RunThreads{o.threads};
  // Matchers are passed in the order of their queries, so each one lines up with its text.
  for (auto& m : q.matchers) search.matchers.push_back(m.get());
  BatchOutcome outcome;
  {
    CliBatchSink sink(keywords, o.splitDir.empty() ? nullptr : &split);
    outcome = runBatch(store, search, sink);
  }

  int code = reportLetterFiles(o.dataDir, o.category, outcome.missingLetters, outcome.unreadLetters);
  if (!o.output.empty() && !fileSink.close()) {
    code = fail(kExitIo, "writing " + o.output + " failed after " + std::to_string(fileSink.written()) +
                             " keywords: " + fileSink.errorText());
  }
  // The index is written only over files that are whole.
  std::string error;
  if (!o.splitDir.empty() && code == kExitOk && !split.finish(outcome.counts, &error)) code = fail(kExitIo, error);
  std::int64_t limitHits = 0;
  // The limit hits of all matchers are summed into one warning.
  for (auto& m : q.matchers) limitHits += m->limitHitCount();
  if (limitHits > 0)
    std::fprintf(stderr, "kestrix-cli: %lld keywords took a pattern too long to decide and count as no match\n",
                 static_cast<long long>(limitHits));
  // One row per query: its UTF-8 label, a tab, and its count. A last row follows with an empty
  // label and outcome.matches. For example, queries a and b give "a\t3", "b\t5", then "\tN".
  if (o.count && batch) {
    for (std::size_t i = 0; i < q.texts.size(); ++i)
      std::printf("%s\t%lld\n", tsvField(gbkToUtf8(q.texts[i])).c_str(), static_cast<long long>(outcome.counts[i]));
    std::printf("\t%lld\n", static_cast<long long>(outcome.matches));
  } else if (o.count) {
    std::printf("%lld\n", static_cast<long long>(outcome.matches));
  }
  // A failed write to standard output overrides any earlier code.
  if (std::fflush(stdout) != 0 || stdoutSink.failed()) code = fail(kExitIo, "writing to standard output failed");
  if (code != kExitOk) {
    // Only an --output that this run created is removed; an existing file is left in place.
    if (outputIsNew) removeIncomplete(o.output);
    if (!o.splitDir.empty()) split.discard();
  }
  return code;
}

}  // namespace kx::cli
