/*
 * Implements the store's path naming, a line reader over one enciphered letter file, and the table
 * of open letter files and counts. LetterFile keeps deciphered bytes in a growable buffer between
 * begin_ and end_. readLine takes lines from that range and calls fill for another block when no
 * LF is left in it. KeywordStore holds one slot per category and letter index 1..27, with slot 0
 * unused; openStore fills the slots, closeAll empties them, and counts change only through
 * setKeywordCount.
 */
#include "search/store/keyword_store.h"

#include <cstring>

#include "platform/file_identity.h"
#include "platform/store_password.h"

namespace kx {
namespace {

// Each fill deciphers up to this many bytes, and the buffer grows to hold an unfinished line plus
// one block.
constexpr std::size_t kBlockSize = 256 * 1024;

}  // namespace

std::string_view categoryFolder(KeywordCategory category) {
  return category == KeywordCategory::StoreWords ? "店铺词" : "商品词";
}

// Index 27 is named "0-9"; 1..26 go through letterName, so 1 gives "A" and 26 gives "Z".
std::string letterIndexName(int index) { return index == kDigitsIndex ? "0-9" : letterName(index); }

std::string letterFilePath(const std::string& runDir, KeywordCategory category, int index) {
  return runDir + "/" + std::string(categoryFolder(category)) + "/" + letterIndexName(index) + ".txt";
}

std::vector<std::string> letterFilePaths(const std::string& runDir, KeywordCategory category, int letter) {
  std::vector<std::string> paths;
  for (int i = 1; i <= kLetterFileCount; ++i) {
    // kAllIndex (28) selects every index 1..27; any other value selects at most one, and a value
    // outside 1..28 gives an empty list.
    if (letter == kAllIndex || letter == i) paths.push_back(letterFilePath(runDir, category, i));
  }
  return paths;
}

bool isLetterFile(const std::string& runDir, const std::string& path) {
  // Both categories' 27 paths go to sameFileAmong, whichever category path was meant for.
  std::vector<std::string> files = letterFilePaths(runDir, KeywordCategory::ProductWords, kAllIndex);
  for (std::string& file : letterFilePaths(runDir, KeywordCategory::StoreWords, kAllIndex)) files.push_back(std::move(file));
  return sameFileAmong(path, files) != nullptr;
}

std::string letterName(long long n, bool lowerCase) {
  std::string name;
  while (n > 0) {
    // A remainder of 0 stands for Z and borrows one from the quotient: 26 gives 'Z' with n 25,
    // then 0, so "Z"; 27 gives 'A' with n 1, then 'A', so "AA".
    long long r = n % 26;
    if (r == 0) {
      r = 26;
      n -= 1;
    }
    // 64 + 1 is 'A' and 96 + 1 is 'a'.
    name.insert(name.begin(), static_cast<char>(r + (lowerCase ? 96 : 64)));
    n /= 26;
  }
  return name;
}

bool LetterFile::open(const std::string& path, std::string_view password) {
  begin_ = end_ = 0;
  return file_.open(path, password);
}

void LetterFile::rewind() {
  file_.seek(0);
  begin_ = end_ = 0;
}

// Bytes still in the buffer count as unread, so the end needs both an empty buffer and the cipher
// file read to its length.
bool LetterFile::atEnd() const { return begin_ == end_ && file_.position() >= file_.length(); }

bool LetterFile::fill() {
  if (file_.position() >= file_.length()) return false;
  // Moving the unread tail to the front keeps a line that spans blocks in one piece, so readLine
  // can return a single view of it.
  if (begin_ > 0) {
    std::memmove(buf_.data(), buf_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // The buffer grows only when less than a block is free after the tail, so it reaches the longest
  // line plus a block and is then reused.
  if (buf_.size() - end_ < kBlockSize) buf_.resize(end_ + kBlockSize);
  std::size_t got = file_.read(buf_.data() + end_, kBlockSize);
  if (got == 0) {
    // An unreadable rest ends the file, so that readers always move forward.
    file_.seek(file_.length());
    return false;
  }
  end_ += got;
  return true;
}

std::string_view LetterFile::readLine() {
  std::size_t scanned = 0;  // bytes after begin_ known to hold no LF
  for (;;) {
    const char* base = buf_.data() + begin_;
    const std::size_t avail = end_ - begin_;
    const void* lf = avail > scanned ? std::memchr(base + scanned, '\n', avail - scanned) : nullptr;
    if (lf) {
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(lf) - base);
      // One CR before the LF is trimmed, so CR LF lines, as StorePacker writes them, and bare LF
      // lines read alike.
      const std::size_t len = (at > 0 && base[at - 1] == '\r') ? at - 1 : at;
      begin_ += at + 1;
      return {base, len};
    }
    // After a successful fill the new bytes follow the ones already searched, so only they are
    // scanned next time.
    scanned = avail;
    if (!fill()) {
      begin_ = end_;
      // Taken from end_ rather than base because fill may have moved the tail to the front before
      // failing. At the true end avail is 0, which gives the empty view.
      return {buf_.data() + end_ - avail, avail};
    }
  }
}

void rewind(LetterFile* file) {
  if (file) file->rewind();
}

bool atEnd(const LetterFile* file) { return !file || file->atEnd(); }

std::string_view readLine(LetterFile* file) { return file ? file->readLine() : std::string_view(); }

KeywordStore::KeywordStore() = default;

int KeywordStore::openStore(const std::string& runDir, const std::function<void(const std::string&)>& onLetterName) {
  int opened = 0;
  for (int i = 1; i <= kLetterFileCount; ++i) {
    if (onLetterName) onLetterName(letterIndexName(i));
    for (KeywordCategory category : {KeywordCategory::ProductWords, KeywordCategory::StoreWords}) {
      auto file = std::make_unique<LetterFile>();
      auto& slot = files_[static_cast<int>(category)][i];
      // A file that fails to open sets its slot to nullptr, so reopening also clears a slot filled
      // before.
      slot = file->open(letterFilePath(runDir, category, i), storePassword()) ? std::move(file) : nullptr;
      // Counts both categories, so a whole store gives 54.
      opened += slot != nullptr;
    }
  }
  if (onLetterName) onLetterName("all");
  return opened;
}

LetterFile* KeywordStore::letterFile(KeywordCategory category, int index) {
  const int c = static_cast<int>(category);
  if (c < 0 || c > 1 || index < 1 || index > kLetterFileCount) return nullptr;
  return files_[c][index].get();
}

void KeywordStore::closeAll() {
  for (auto& row : files_)
    for (auto& slot : row) slot.reset();
}

std::int32_t KeywordStore::keywordCount(KeywordCategory category, int index) const {
  const int c = static_cast<int>(category);
  // Unlike letterFile, index 28, the total over all letters, is accepted here.
  if (c < 0 || c > 1 || index < 1 || index > kAllIndex) return 0;
  return counts_[c][index];
}

void KeywordStore::setKeywordCount(KeywordCategory category, int index, std::int32_t count) {
  const int c = static_cast<int>(category);
  if (c >= 0 && c <= 1 && index >= 1 && index <= kAllIndex) counts_[c][index] = count;
}

}  // namespace kx
