/*
 * Helpers shared by the search commands: a result sink that prints each GBK match as UTF-8 on
 * stdout, TSV field quoting, pattern-error text, stderr reports for missing or cut-short letter
 * files, and a check that keeps an output path off any file the run reads. searchInputs and
 * reportMissingInputs both take their letters from lettersRead, so the files protected from
 * overwriting and the files checked for presence are the same set. ProgressLine draws nothing
 * unless stderr is a terminal, and it erases its line on destruction if it drew one.
 */
#include "cli/search_common.h"

#include <unistd.h>

#include "cli/cli_common.h"
#include "platform/file_identity.h"
#include "platform/native_file.h"
#include "search/match/regex/mode_pattern.h"
#include "search/run/search_run.h"
#include "text/gbk_codec.h"

namespace kx::cli {

// line_ is a member, so each call overwrites it; a short fwrite sets failed_, and no later call
// clears it.
void StdoutSink::add(std::string_view keyword) {
  line_ = gbkToUtf8(keyword);
  line_ += '\n';
  if (std::fwrite(line_.data(), 1, line_.size(), stdout) != line_.size()) failed_ = true;
}

std::string tsvField(std::string_view text) {
  // Text without a tab, quote, CR or LF comes back unchanged, even if it holds a comma. Example:
  // He said "hi" with a tab becomes "He said ""hi""" wrapped in quotes.
  if (text.find_first_of("\t\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string setSearchPattern(RegexMatcher& matcher, MatchMode mode, std::string_view query) {
  if (setModePattern(matcher, mode, query)) return {};
  // errorOffset is zero-based, so an offset of 4 is reported as "at character 5".
  return (matcher.errorIsUnsupported() ? "pattern not supported at character " : "invalid pattern at character ") +
         std::to_string(matcher.errorOffset() + 1) + ": " + matcher.errorText();
}

int failNoStore(const std::string& dataDir) {
  return fail(kExitIo, "no keyword store in " + dataDir + ": neither 商品词 nor 店铺词 holds a letter file there");
}

int reportLetterFiles(const std::string& dataDir, KeywordCategory category, const std::vector<int>& missing,
                      const std::vector<int>& unread) {
  int code = kExitOk;
  // Each missing or unread letter prints its own line, and code keeps what fail returned for the
  // last one. It stays kExitOk when both lists are empty.
  for (int letter : missing)
    code = fail(kExitIo, letterFilePath(dataDir, category, letter) + ": missing, unreadable or not a keyword file");
  for (int letter : unread)
    code = fail(kExitIo, letterFilePath(dataDir, category, letter) +
                             ": a read error cut it short; the keywords after it were not searched");
  return code;
}

namespace {

// The letters (1..27) of the files a search of queries reads.
std::vector<int> lettersRead(const SearchOptions& o, const std::vector<std::string>& queries) {
  // Indexed 1..kLetterFileCount; slot 0 is unused.
  std::vector<bool> read(kLetterFileCount + 1);
  for (const std::string& query : queries) {
    const int letter = searchLetter(o.mode, query, o.letter);
    // A query whose letter is kAllIndex marks every file; any other letter marks only its own.
    // Letters repeated across queries collapse here, so each file is listed once, in letter order.
    // An empty queries list yields no letters.
    for (int i = 1; i <= kLetterFileCount; ++i) read[i] = read[i] || letter == kAllIndex || letter == i;
  }
  std::vector<int> letters;
  for (int i = 1; i <= kLetterFileCount; ++i) {
    if (read[i]) letters.push_back(i);
  }
  return letters;
}

}  // namespace

std::vector<std::string> searchInputs(const SearchOptions& o, const std::vector<std::string>& queries) {
  std::vector<std::string> inputs;
  for (int letter : lettersRead(o, queries)) inputs.push_back(letterFilePath(o.dataDir, o.category, letter));
  for (const std::string* list : {&o.queriesFile, &o.excludeFile}) {
    // An unset list or "-" (stdin) names no file to protect.
    if (!list->empty() && *list != "-") inputs.push_back(*list);
  }
  return inputs;
}

int reportMissingInputs(KeywordStore& store, const SearchOptions& o, const std::vector<std::string>& queries) {
  std::vector<int> missing;
  for (int letter : lettersRead(o, queries)) {
    // A null letterFile counts as missing. unread is passed empty because nothing has been read
    // yet.
    if (store.letterFile(o.category, letter) == nullptr) missing.push_back(letter);
  }
  return reportLetterFiles(o.dataDir, o.category, missing, {});
}

std::optional<int> refuseOutputOverInput(const std::string& output, const std::vector<std::string>& inputs) {
  const std::string* input = sameFileAmong(output, inputs);
  // The message names the first input that sameFileAmong matched.
  if (input == nullptr) return std::nullopt;
  return fail(kExitIo, "will not write " + output + ": it is " + *input + ", which this run reads");
}

void removeIncomplete(const std::string& path) {
  // The note goes through fail with kExitOk and its result is dropped, so it is printed without
  // changing the exit code. Nothing is printed when removal fails.
  if (removeFile(path)) fail(kExitOk, "removed " + path + ": the run that made it did not finish");
}

ProgressLine::ProgressLine() : tty_(::isatty(STDERR_FILENO) == 1) {}

ProgressLine::~ProgressLine() {
  // \r returns to column 0 and ESC[K clears to the end of the line, so the terminal is left where
  // the line began.
  if (drawn_) std::fputs("\r\033[K", stderr);
}

void ProgressLine::show(const std::string& text, bool force) {
  if (!tty_) return;
  const auto now = std::chrono::steady_clock::now();
  // force skips the 250 ms gate, which lets a final state always be drawn.
  if (!force && now - last_ < std::chrono::milliseconds(250)) return;
  last_ = now;
  std::fprintf(stderr, "\r\033[K%s", text.c_str());
  drawn_ = true;
}

}  // namespace kx::cli
