// What the single and the batch search of kestrix-cli share: printing
// matches, pattern errors, missing letter files and the progress line.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/search_options.h"
#include "search/match/match_mode.h"
#include "search/match/regex/regex_matcher.h"
#include "search/run/result_sink.h"
#include "search/store/keyword_store.h"

namespace kx::cli {

// Prints each match as UTF-8 with LF.
class StdoutSink : public ResultSink {
 public:
  void add(std::string_view keyword) override;
  bool failed() const { return failed_; }

 private:
  std::string line_;
  bool failed_ = false;
};

// text as a field of a tab-separated line: quoted, with its quotes doubled,
// when it holds a tab, a quote or a line end.
std::string tsvField(std::string_view text);

// Sets the pattern of mode (wildcard or regex) for query on matcher. Returns
// an empty text when it compiles, otherwise what is wrong with it and where.
std::string setSearchPattern(RegexMatcher& matcher, MatchMode mode, std::string_view query);

// Says in one line that dataDir holds no keyword store (no letter file of
// either category opened) and returns kExitIo; a run there would find 0.
int failNoStore(const std::string& dataDir);

// Names, on stderr, the letter files of category under dataDir that a run
// needed and found missing, or that a read error cut short. Returns kExitIo
// when there were any, otherwise kExitOk.
int reportLetterFiles(const std::string& dataDir, KeywordCategory category, const std::vector<int>& missing,
                      const std::vector<int>& unread);

// The files a search under o of queries (GBK) reads: the letter files (one
// or all 27, as each query's mode and letter choose) and the lists.
std::vector<std::string> searchInputs(const SearchOptions& o, const std::vector<std::string>& queries);

// Names, on stderr, the letter files among inputs that store left empty
// (missing or not keyword files), so that a run that cannot be whole fails
// before it creates any output. Returns kExitIo when there were any,
// otherwise kExitOk.
int reportMissingInputs(KeywordStore& store, const SearchOptions& o, const std::vector<std::string>& queries);

// Refuses output when it is, or would replace, one of inputs (whatever
// names lead there): says so on stderr and returns kExitIo; nullopt when it
// is none of them.
std::optional<int> refuseOutputOverInput(const std::string& output, const std::vector<std::string>& inputs);

// Removes path, an output a failed run created, and says so on stderr.
void removeIncomplete(const std::string& path);

// A progress line on stderr, redrawn at most four times a second, when
// stderr is a terminal; wiped when the object goes.
class ProgressLine {
 public:
  ProgressLine();
  ~ProgressLine();
  bool shown() const { return tty_; }
  // Redraws the line with text unless it was drawn less than 250 ms ago (or force).
  void show(const std::string& text, bool force = false);

 private:
  const bool tty_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace kx::cli
