// The word table the build makes, loaded once for the tests of this folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "search/words/word_table.h"

namespace kx::test {

inline const WordTable& wordTable() {
  static const std::unique_ptr<WordTable> table = [] {
    std::string error;
    auto t = WordTable::load(std::string(KX_BIN_DIR) + "/" + kWordTableFileName, &error);
    if (!t) throw std::runtime_error(error);
    return t;
  }();
  return *table;
}

}  // namespace kx::test
