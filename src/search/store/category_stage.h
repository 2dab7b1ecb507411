// A category written beside the store and put in place of the old one only
// when it is whole: its letter files and a copy of the counts file are
// written into a staging folder next to the category's folder and flushed to
// the disk, then the two category folders swap places and the counts file is
// renamed over the old one. A failed, stopped or killed build leaves the old
// category and the counts file as they were; what a killed build left beside
// them is removed by the next build.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/native_file.h"
#include "search/store/build_fault.h"
#include "search/store/keyword_store.h"

namespace kx {

// The store's counts file, which the settings library reads and writes: its
// path under a store's folder, and the writing of one category's counts
// (indexes 1..28) into it, leaving the rest of it as it is.
struct CountsFile {
  std::function<std::string(const std::string& runDir)> path;
  std::function<bool(const std::string& runDir, KeywordCategory category,
                     const std::array<std::int64_t, kAllIndex + 1>& counts)>
      write;
};

class CategoryStage {
 public:
  // Creates runDir (when missing) and the staging folder in it, after
  // removing the staging folders of builds that no longer run. Check fault().
  CategoryStage(const std::string& runDir, KeywordCategory category, CountsFile counts);
  // Removes the staging folder and whatever is in it.
  ~CategoryStage();
  CategoryStage(const CategoryStage&) = delete;
  CategoryStage& operator=(const CategoryStage&) = delete;

  const BuildFault& fault() const { return fault_; }

  // The folder to write the new category into as if it were the store's:
  // folder()/商品词/A.txt ...
  const std::string& folder() const { return folder_; }

  // Flushes the new category's letter files, writes counts (indexes 1..28)
  // into a copy of the counts file, and puts both in place, then removes the
  // staging folder with the old category in it. False with fault() set when
  // any step failed; the store is then as it was.
  bool commit(const std::array<std::int64_t, kAllIndex + 1>& counts);

 private:
  bool failed(BuildFault::Kind kind, const std::string& path);  // keeps errno; false
  void removeStage();

  std::string runDir_;
  KeywordCategory category_;
  CountsFile counts_;
  std::string folder_;
  NativeFile lock_;  // held while the build runs, so other builds leave the folder alone
  BuildFault fault_;
};

}  // namespace kx
