/*
 * Sorts keywords into the 27 enciphered letter files of one category. partitionLetter looks at the
 * first character only; when it gives 0, add uses placementLetter, which walks on to the first
 * character that has a letter. Each Letter collects lines in pending and hands them to its
 * CipherWriter at 256 KiB, before keep appends old bytes, and in finish. The first failure is
 * recorded, and from then on add, keep and finish return at once.
 */
#include "search/store/store_packer.h"

#include <cerrno>
#include <cstring>

#include "platform/file_util.h"
#include "platform/store_password.h"
#include "search/match/gbk_text.h"
#include "search/match/pinyin.h"

namespace kx {
namespace {

constexpr std::size_t kFlushAt = 256 * 1024;
constexpr std::size_t kExamples = 5;

// A single byte is case-folded to 1..26, or mapped to 27 for a digit, or to 0. A double-byte
// character takes its pinyin initial, for example 'c' giving 3, or 0 when it has none.
int letterOfChar(std::string_view c) {
  if (c.size() == 1) {
    const char b = c[0];
    if (b >= 'a' && b <= 'z') return b - 'a' + 1;
    if (b >= 'A' && b <= 'Z') return b - 'A' + 1;
    if (b >= '0' && b <= '9') return kDigitsIndex;
    return 0;
  }
  const char letter = pinyinInitialLetter(c);
  return letter ? letter - 'a' + 1 : 0;
}

}  // namespace

int partitionLetter(std::string_view keyword) { return letterOfChar(leftChars(keyword, 1)); }

int placementLetter(std::string_view keyword) {
  for (std::string_view rest = keyword; !rest.empty();) {
    std::string_view c = leftChars(rest, 1);
    // The loop stops where leftChars yields nothing, so it cannot spin without moving forward.
    if (c.empty()) break;
    if (int letter = letterOfChar(c)) return letter;
    rest.remove_prefix(c.size());
  }
  // A keyword with no lettered character at all, only symbols for example, goes to "0-9" (27).
  return kDigitsIndex;
}

StorePacker::StorePacker(const std::string& runDir, KeywordCategory category) {
  const std::string folder = joinPath(runDir, categoryFolder(category));
  if (!makeFolders(folder)) {
    fail(folder);
    return;
  }
  for (int i = 1; i <= kLetterFileCount; ++i) {
    auto letter = std::make_unique<Letter>();
    letter->path = joinPath(folder, letterIndexName(i) + ".txt");
    // A failure leaves the later entries of letters_ null; ok() is then false, and every method
    // returns before it reaches them.
    if (!letter->writer.create(letter->path, storePassword())) {
      fail(letter->path);
      return;
    }
    letters_[i] = std::move(letter);
  }
}

StorePacker::~StorePacker() = default;

void StorePacker::add(std::string_view keyword) {
  if (!ok()) return;
  int index = partitionLetter(keyword);
  if (index == 0) {
    index = placementLetter(keyword);
    // Only keywords without a letter of their own are counted here, and only the first kExamples
    // (5) are kept as examples.
    if (placedExamples_.size() < kExamples) placedExamples_.emplace_back(keyword);
    ++placedByRule_;
  }
  Letter& letter = *letters_[index];
  letter.pending.append(keyword);
  letter.pending.append("\r\n", 2);
  ++counts_[index];
  ++counts_[kAllIndex];
  // Flushing at 256 KiB bounds each letter's buffer whatever the number of keywords.
  if (letter.pending.size() >= kFlushAt) flushLetter(letter);
}

void StorePacker::keep(int index, std::string_view lines, std::int64_t count) {
  if (!ok()) return;
  Letter& letter = *letters_[index];
  // pending is flushed first so that keywords added earlier stay ahead of the kept bytes in the
  // file.
  if (!flushLetter(letter) || !letter.writer.append(lines)) {
    fail(letter.path);
    return;
  }
  // The CR LF goes into pending, so the next flush writes it directly after the kept bytes. count
  // is taken from the caller and never counted from lines.
  if (!lines.empty() && lines.back() != '\n') letter.pending.append("\r\n", 2);
  counts_[index] += count;
  counts_[kAllIndex] += count;
}

void StorePacker::fail(const std::string& path) {
  if (!ok()) return;  // the first failure is the one to tell
  errorCode_ = errno;
  errorPath_ = path;
  error_ = path + ": " + std::strerror(errorCode_);
}

bool StorePacker::flushLetter(Letter& letter) {
  if (!letter.writer.append(letter.pending)) {
    fail(letter.path);
    return false;
  }
  letter.pending.clear();
  return true;
}

bool StorePacker::finish() {
  if (!ok()) return false;
  for (int i = 1; i <= kLetterFileCount; ++i) {
    Letter& letter = *letters_[i];
    // Stops at the first letter that fails, leaving the letters after it unfinished.
    if (!flushLetter(letter)) return false;
    if (!letter.writer.finish()) {
      fail(letter.path);
      return false;
    }
  }
  return true;
}

}  // namespace kx
