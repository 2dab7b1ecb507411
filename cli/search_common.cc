#include "cli/search_common.h"

#include <unistd.h>

#include "cli/cli_common.h"
#include "search/match/regex/mode_pattern.h"
#include "text/gbk_codec.h"

namespace kx::cli {

void StdoutSink::add(std::string_view keyword) {
  line_ = gbkToUtf8(keyword);
  line_ += '\n';
  if (std::fwrite(line_.data(), 1, line_.size(), stdout) != line_.size()) failed_ = true;
}

std::string tsvField(std::string_view text) {
  if (text.find_first_of("\t\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string setSearchPattern(RegexMatcher& matcher, MatchMode mode, std::string_view query) {
  if (setModePattern(matcher, mode, query)) return {};
  return (matcher.errorIsUnsupported() ? "pattern not supported at character " : "invalid pattern at character ") +
         std::to_string(matcher.errorOffset() + 1) + ": " + matcher.errorText();
}

int failNoStore(const std::string& dataDir) {
  return fail(kExitIo, "no keyword store in " + dataDir + ": neither 商品词 nor 店铺词 holds a letter file there");
}

int reportLetterFiles(const std::string& dataDir, KeywordCategory category, const std::vector<int>& missing,
                      const std::vector<int>& unread) {
  int code = kExitOk;
  for (int letter : missing)
    code = fail(kExitIo, letterFilePath(dataDir, category, letter) + ": missing, unreadable or not a keyword file");
  for (int letter : unread)
    code = fail(kExitIo, letterFilePath(dataDir, category, letter) +
                             ": a read error cut it short; the keywords after it were not searched");
  return code;
}

ProgressLine::ProgressLine() : tty_(::isatty(STDERR_FILENO) == 1) {}

ProgressLine::~ProgressLine() {
  if (drawn_) std::fputs("\r\033[K", stderr);
}

void ProgressLine::show(const std::string& text, bool force) {
  if (!tty_) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - last_ < std::chrono::milliseconds(250)) return;
  last_ = now;
  std::fprintf(stderr, "\r\033[K%s", text.c_str());
  drawn_ = true;
}

}  // namespace kx::cli
