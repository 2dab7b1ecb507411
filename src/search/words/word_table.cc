#include "search/words/word_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/big_arena.h"
#include "platform/file_util.h"

namespace kx {
namespace {

constexpr std::uint32_t kVersion = 2;
// Walks up the trie stop after this many characters, so that a damaged file
// whose parents form a loop cannot hold them; no word is nearly as long.
constexpr int kMaxWordLength = 64;

// Reads count values of T from file into out, then skips the padding to 8
// bytes. False when the file ends first.
template <typename Array>
bool readArray(std::FILE* file, std::size_t count, Array& out) {
  using T = typename Array::value_type;
  out.resize(count);
  char padding[8];
  const std::size_t size = count * sizeof(T);
  return std::fread(out.data(), sizeof(T), count, file) == count &&
         std::fread(padding, 1, -size % 8, file) == -size % 8;
}

}  // namespace

WordTable::WordTable() : slots_(bigMemory()), filter_(bigMemory()) {}

std::unique_ptr<WordTable> WordTable::load(const std::string& path, std::string* error) {
  std::FILE* file = openStdioFile(path, "rb");
  if (!file) {
    *error = "cannot read the word table " + path;
    return nullptr;
  }
  std::unique_ptr<WordTable> table(new WordTable);
  const bool ok = table->read(file);
  std::fclose(file);
  if (!ok) {
    *error = path + " is not a word table of this version";
    return nullptr;
  }
  return table;
}

std::unique_ptr<WordTable> WordTable::loadBesideProgram(std::string* error) {
  const std::string folder = executableFolder();
  return load(folder.empty() ? std::string(kWordTableFileName) : joinPath(folder, kWordTableFileName), error);
}

bool WordTable::read(std::FILE* file) {
  struct Header {
    char magic[4];
    std::uint32_t version, chars, slotBits, weights, zero;
    double unknownWeight;
  } h;
  if (std::fread(&h, sizeof h, 1, file) != 1) return false;
  if (std::memcmp(h.magic, "KXWD", 4) != 0 || h.version != kVersion || h.chars < 2 || h.chars > kSlotBase ||
      h.slotBits < 8 || h.slotBits > 26 || h.weights < 1 || h.weights > 65536 || !(h.unknownWeight < 0))
    return false;
  if (!readArray(file, 65536, charId_) || !readArray(file, h.chars, charCode_) ||
      !readArray(file, h.chars, charWeight_) || !readArray(file, h.weights, weights_) ||
      !readArray(file, std::size_t{1} << h.slotBits, slots_) || std::fgetc(file) != EOF)
    return false;
  unknownWeight_ = h.unknownWeight;
  slotBits_ = static_cast<int>(h.slotBits);
  slotMask_ = (std::uint64_t{1} << h.slotBits) - 1;
  // Every index the lookups follow stays inside its array, and a free slot
  // ends every probe, so a damaged file cannot send them astray (walks up
  // the trie are bounded by kMaxWordLength).
  const auto below = [](std::uint32_t limit) { return [limit](std::uint32_t v) { return v < limit; }; };
  if (!std::all_of(charId_.begin(), charId_.end(), below(h.chars)) ||
      !std::all_of(charWeight_.begin(), charWeight_.end(), below(h.weights)) || weights_[0] != 0)
    return false;
  bool free = false;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    free = free || s.parent == 0;
    const bool parentOk = s.parent < h.chars || (s.parent >= kSlotBase && s.parent - kSlotBase < slots_.size());
    if (s.parent != 0 && (!parentOk || s.character == 0 || s.character >= h.chars || s.weight >= h.weights))
      return false;
  }
  filter_.assign(std::size_t{1} << (kFilterBits - 6), 0);
  for (const Slot& s : slots_) {
    if (s.parent == 0) continue;
    const std::uint64_t bit = hashOf(s.parent, s.character) >> (64 - kFilterBits);
    filter_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
  }
  return free;
}

std::string WordTable::text(std::uint32_t node) const {
  std::string out;
  for (std::uint32_t n = node, steps = 0; n != 0 && steps < kMaxWordLength; ++steps) {
    const auto [parent, c] = up(n);
    const std::uint16_t code = charCode_[c];
    if (code >= 0x100) out.insert(out.begin(), static_cast<char>(code & 0xFF));
    out.insert(out.begin(), static_cast<char>(code >= 0x100 ? code >> 8 : code));
    n = parent;
  }
  return out;
}

int WordTable::length(std::uint32_t node) const {
  int n = 0;
  for (std::uint32_t m = node; m != 0 && n < kMaxWordLength; m = up(m).first) ++n;
  return n;
}

}  // namespace kx
