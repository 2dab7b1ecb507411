// The segmenter's dictionary: a trie over GBK characters built from jieba's
// word list at build time (tools/gen_word_table.py) and loaded whole from
// the file beside the program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// The table's file name; it ships beside the executables.
inline constexpr char kWordTableFileName[] = "kestrix-words.dat";

class WordTable {
 public:
  // Loads path. Returns null with *error set when the file is missing,
  // unreadable or not a table of this version.
  static std::unique_ptr<WordTable> load(const std::string& path, std::string* error);

  // Loads kWordTableFileName from the executable's folder.
  static std::unique_ptr<WordTable> loadBesideProgram(std::string* error);

  // The character id of the GBK character at the start of text, whose
  // length in bytes goes to *length (a lead byte 0x81..0xFE takes the byte
  // after it, when there is one). 0 for a character that is never part of a
  // word; upper- and lower-case ASCII letters share their id. text must not
  // be empty.
  std::uint32_t charAt(std::string_view text, std::size_t* length) const {
    const auto b = static_cast<unsigned char>(text[0]);
    if (b < 0x81 || b == 0xFF) {
      *length = 1;
      return charId_[b];
    }
    if (text.size() < 2) {
      *length = 1;
      return 0;
    }
    *length = 2;
    return charId_[b << 8 | static_cast<unsigned char>(text[1])];
  }

  // The node of the one-character prefix of character id c (c > 0). Nodes
  // are numbered 1..nodeCount()-1; a node ends a word when weight() < 0.
  std::uint32_t charNode(std::uint32_t c) const { return c; }

  // The child of node for character id c, or 0.
  std::uint32_t child(std::uint32_t node, std::uint32_t c) const;

  // log(freq) - log(total) of the word node ends, as jieba weighs it; 0 when
  // node only begins longer words.
  double weight(std::uint32_t node) const { return weight_[node]; }

  // -log(total): the weight of a character no word starts with.
  double unknownWeight() const { return unknownWeight_; }

  std::uint32_t nodeCount() const { return nodeCount_; }

  // The GBK text of the prefix node stands for, letters in lower case.
  std::string text(std::uint32_t node) const;

  // Number of characters of that text.
  int length(std::uint32_t node) const;

 private:
  WordTable() = default;
  // Fills the arrays from the file's bytes; false when they do not hold a
  // consistent table.
  bool parse(std::string_view bytes);

  std::uint32_t nodeCount_ = 0;
  double unknownWeight_ = 0;
  std::vector<std::uint16_t> charId_;
  std::vector<std::uint16_t> charCode_;
  std::vector<std::uint32_t> childBegin_;
  std::vector<double> weight_;
  std::vector<std::uint32_t> parent_;
  std::vector<std::uint16_t> nodeChar_;
  std::vector<std::uint16_t> childChar_;
  std::vector<std::uint32_t> childNode_;
};

}  // namespace kx
