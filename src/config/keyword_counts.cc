/*
 * Moves keyword counts between the KeywordStore and an INI-style file through ConfigStore. The
 * file has one section per category, with a key per letter index plus "all". loadCounts reads
 * every index of both sections, cutting each number to a whole 32-bit count with wholeCount.
 * writeCounts rewrites the keys of one section and reports whether the writes reached the file.
 */
#include "config/keyword_counts.h"

#include <cmath>
#include <limits>

#include "config/config_store.h"

namespace kx {
namespace {

constexpr std::string_view kProductSection = "\xC9\xCC\xC6\xB7\xB4\xCA\xCA\xFD";  // 商品词数
constexpr std::string_view kStoreSection = "\xB5\xEA\xC6\xCC\xB4\xCA\xCA\xFD";    // 店铺词数

// The key of letter index 1..28: "A".."Z", "0-9", "all".
std::string countKey(int index) { return index == kAllIndex ? std::string("all") : letterIndexName(index); }

// Maps 12.9 to 12, -3.7 to -3, NaN to 0 and 3e9 to the int32 maximum.
std::int32_t wholeCount(double v) {
  if (std::isnan(v)) return 0;
  // trunc cuts toward zero.
  v = std::trunc(v);
  // The bounds are checked before the cast, because converting an out-of-range double to int32 is
  // undefined behaviour.
  if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

}  // namespace

std::string countsFilePath(const std::string& runDir) { return runDir + "/词数.ini"; }

std::string_view countsSection(KeywordCategory category) {
  // Every category other than StoreWords uses the product section.
  return category == KeywordCategory::StoreWords ? kStoreSection : kProductSection;
}

void loadCounts(KeywordStore& store, const std::string& runDir) {
  ConfigStore counts;
  // The result of open is not checked; any value that cannot be read loads as 0.
  counts.open(countsFilePath(runDir), StorageMode::DiskFile);
  auto read = [&](KeywordCategory category, int index) {
    // The section is set before each read because the calls alternate between categories.
    counts.setSection(countsSection(category));
    store.setKeywordCount(category, index, wholeCount(counts.readNumber(countKey(index), 0)));
  };
  for (int i = 1; i <= kLetterFileCount; ++i) {
    read(KeywordCategory::ProductWords, i);
    read(KeywordCategory::StoreWords, i);
  }
  read(KeywordCategory::ProductWords, kAllIndex);
  read(KeywordCategory::StoreWords, kAllIndex);
}

bool writeCounts(const std::string& runDir, KeywordCategory category,
                 const std::array<std::int64_t, kAllIndex + 1>& countsByIndex) {
  ConfigStore counts;
  if (!counts.open(countsFilePath(runDir), StorageMode::DiskFile)) return false;
  counts.setSection(countsSection(category));
  bool ok = true;
  for (int i = kAllIndex; i >= 1; --i)
    ok = counts.writeNumber(countKey(i), static_cast<double>(countsByIndex[i])) && ok;
  // Success also requires the changes to have reached the file.
  return ok && counts.changesReachFile();
}

CountsFile storeCountsFile() { return {countsFilePath, writeCounts}; }

}  // namespace kx
