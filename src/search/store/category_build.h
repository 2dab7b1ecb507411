// Builds one category of the store from keywords, replacing it or adding to
// it, through a CategoryStage: the old category stays in place, whole, until
// the new one is written and flushed. Shared by kestrix-cli pack and the
// batch tool's 词库 page.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "search/store/build_fault.h"
#include "search/store/category_stage.h"
#include "search/store/keyword_store.h"
#include "search/store/store_packer.h"

namespace kx {

enum class BuildMode {
  Replace,  // the category holds the given keywords, repeats included, and nothing else
  Add,      // every stored keyword stays; a given keyword is added unless its exact bytes are stored already
};

struct BuildReport {
  std::int64_t given = 0;       // keywords handed to add()
  std::int64_t added = 0;       // of them, written into the category
  std::int64_t duplicates = 0;  // Add: of them, passed over as stored already (or given before)
  std::int64_t kept = 0;        // Add: keywords of the old category kept
  std::int64_t placedByRule = 0;            // added keywords whose first character has no letter
  std::vector<std::string> placedExamples;  // the first few of them (GBK)
  std::array<std::int64_t, kAllIndex + 1> counts{};  // keywords per letter 1..27 and in all (28), as stored
};

class CategoryBuild {
 public:
  // Starts a build of category in the store at runDir (created when
  // missing), whose counts file counts reads and writes. Check fault().
  CategoryBuild(const std::string& runDir, KeywordCategory category, BuildMode mode, CountsFile counts);
  ~CategoryBuild();

  const BuildFault& fault() const { return fault_; }

  // Takes one keyword (GBK, without line end, not empty). Replace writes it
  // on at once; Add holds it until finish(). Does nothing after stop().
  void add(std::string_view keyword);

  // Writes the category (Add: letter by letter, each old letter file's bytes
  // first, then the keywords new to it) and puts it in place of the old one
  // together with its counts. False with fault() set when anything failed or
  // the build was stopped; the store is then as it was.
  bool finish();

  // Makes the build end at its next keyword or letter without replacing
  // anything. Safe from another thread.
  void stop() { stop_ = true; }
  // Letter files written by finish() so far, 0..27. Safe from another thread.
  int lettersDone() const { return lettersDone_; }

  const BuildReport& report() const { return report_; }

 private:
  bool addNew(int index);  // Add: one letter, old keywords then new ones
  bool failedOld(const std::string& path, int error);

  std::string runDir_;
  KeywordCategory category_;
  BuildMode mode_;
  std::unique_ptr<CategoryStage> stage_;
  std::unique_ptr<StorePacker> packer_;
  std::array<std::string, kLetterFileCount + 1> pending_;  // Add: the given keywords of each letter, LF after each
  BuildReport report_;
  BuildFault fault_;
  std::atomic<bool> stop_{false};
  std::atomic<int> lettersDone_{0};
};

}  // namespace kx
