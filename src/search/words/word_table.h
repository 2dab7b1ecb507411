// The segmenter's dictionary: a trie over GBK characters built from jieba's
// word list at build time (tools/gen_word_table.py) and loaded whole from
// the file beside the program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <utility>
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

  // The node of the one-character prefix of character id c (c > 0).
  std::uint32_t charNode(std::uint32_t c) const { return c; }

  // The child of node for character id c, or 0.
  std::uint32_t child(std::uint32_t node, std::uint32_t c) const {
    const std::uint64_t hash = hashOf(node, c);
    if (!maybeChild(hash)) return 0;
    for (std::uint64_t h = hash >> (64 - slotBits_);; h = (h + 1) & slotMask_) {
      const Slot& s = slots_[h];
      if (s.parent == node && s.character == c) return kSlotBase + static_cast<std::uint32_t>(h);
      if (s.parent == 0) return 0;
    }
  }

  // Asks the processor to fetch where child(node, c) looks first, so that
  // the lookups of a keyword's characters wait for memory together.
  void prefetchChild(std::uint32_t node, std::uint32_t c) const {
    const std::uint64_t hash = hashOf(node, c);
    if (maybeChild(hash)) __builtin_prefetch(&slots_[hash >> (64 - slotBits_)]);
  }

  // log(freq) - log(total) of the word node ends, as jieba weighs it; 0 when
  // node only begins longer words.
  double weight(std::uint32_t node) const {
    return weights_[node < kSlotBase ? charWeight_[node] : slots_[node - kSlotBase].weight];
  }

  // -log(total): the weight of a character no word starts with.
  double unknownWeight() const { return unknownWeight_; }

  // Nodes are numbered below this.
  std::uint32_t nodeCount() const { return kSlotBase + static_cast<std::uint32_t>(slots_.size()); }

  // The GBK text of the prefix node stands for, letters in lower case.
  std::string text(std::uint32_t node) const;

  // Number of characters of that text.
  int length(std::uint32_t node) const;

 private:
  // Longer prefixes are hash slots numbered from here; the characters' nodes lie below.
  static constexpr std::uint32_t kSlotBase = 65536;
  static constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;
  // One bit per value of a hash's top bits, set where a slot's hash has
  // them: 512 KiB, which the processor keeps close, where the slots are
  // far. Most lookups of a keyword's characters find no word, and most of
  // those are answered by the bit.
  static constexpr int kFilterBits = 22;

  struct Slot {
    std::uint32_t parent;  // 0: empty
    std::uint16_t character;
    std::uint16_t weight;  // index into weights_
  };

  WordTable();
  static std::uint64_t hashOf(std::uint32_t node, std::uint32_t c) {
    return (std::uint64_t{node} << 16 | c) * kMultiplier;
  }
  bool maybeChild(std::uint64_t hash) const {
    const std::uint64_t bit = hash >> (64 - kFilterBits);
    return (filter_[bit >> 6] >> (bit & 63) & 1) != 0;
  }
  // Fills the arrays from file; false when it does not hold a consistent table.
  bool read(std::FILE* file);
  // The parent and character id of node.
  std::pair<std::uint32_t, std::uint32_t> up(std::uint32_t node) const {
    if (node < kSlotBase) return {0, node};
    return {slots_[node - kSlotBase].parent, slots_[node - kSlotBase].character};
  }

  int slotBits_ = 0;
  std::uint64_t slotMask_ = 0;
  double unknownWeight_ = 0;
  std::vector<std::uint16_t> charId_;
  std::vector<std::uint16_t> charCode_;
  std::vector<std::uint16_t> charWeight_;
  std::vector<double> weights_;
  // In huge pages where the system has them: lookups fall all over the
  // slots, and with small pages nearly each would miss the TLB too.
  std::pmr::vector<Slot> slots_;
  std::pmr::vector<std::uint64_t> filter_;  // kFilterBits of the slots' hashes
};

}  // namespace kx
