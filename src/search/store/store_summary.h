// The store's letter files as they are on disk, for showing: whether each is
// there and whole, and its size. (The counts file is read by the settings
// library's loadCounts.)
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
  bool folders[2] = {};  // whether each category's folder is there
  // [category][letter index 1..27]
  std::array<std::array<LetterFileState, kLetterFileCount + 1>, 2> files{};
  std::uint64_t totalBytes = 0;  // of every letter file
};

// Looks at the letter files of the store in runDir.
StoreSummary summarizeStore(const std::string& runDir);

}  // namespace kx
