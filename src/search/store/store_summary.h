// The store as it is on disk, for showing: each category's letter files, the
// counts the counts file gives them, and their size.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "search/store/keyword_store.h"

namespace kx {

struct LetterFileState {
  enum Kind { Missing, Damaged, Present };  // Damaged: there, but not a letter file of this store
  Kind kind = Missing;
  std::uint64_t bytes = 0;  // size on disk
};

struct StoreSummary {
  bool countsFile = false;  // whether the counts file is there
  bool folders[2] = {};     // whether each category's folder is there
  // [category][letter index 1..27]; index 28 of counts is the counts file's "all".
  std::array<std::array<LetterFileState, kLetterFileCount + 1>, 2> files{};
  std::array<std::array<std::int64_t, kAllIndex + 1>, 2> counts{};
  std::uint64_t totalBytes = 0;  // of every letter file
};

// Looks at the store in runDir without changing anything (a missing counts
// file is not created).
StoreSummary summarizeStore(const std::string& runDir);

}  // namespace kx
