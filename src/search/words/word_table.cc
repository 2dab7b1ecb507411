#include "search/words/word_table.h"

#include <algorithm>
#include <cstring>

#include "platform/file_util.h"

namespace kx {
namespace {

constexpr std::uint32_t kVersion = 1;

// Reads count values of T at *pos of bytes into out, then skips the padding
// to 8 bytes. False when bytes end first.
template <typename T>
bool takeArray(std::string_view bytes, std::size_t* pos, std::size_t count, std::vector<T>& out) {
  const std::size_t size = count * sizeof(T);
  if (bytes.size() - *pos < size) return false;
  out.resize(count);
  std::memcpy(out.data(), bytes.data() + *pos, size);
  *pos += (size + 7) / 8 * 8;
  return *pos <= bytes.size();
}

}  // namespace

std::unique_ptr<WordTable> WordTable::load(const std::string& path, std::string* error) {
  std::string bytes;
  if (!readWholeFile(path, bytes)) {
    *error = "cannot read the word table " + path;
    return nullptr;
  }
  std::unique_ptr<WordTable> table(new WordTable);
  if (!table->parse(bytes)) {
    *error = path + " is not a word table of this version";
    return nullptr;
  }
  return table;
}

std::unique_ptr<WordTable> WordTable::loadBesideProgram(std::string* error) {
  const std::string folder = executableFolder();
  return load(folder.empty() ? std::string(kWordTableFileName) : joinPath(folder, kWordTableFileName), error);
}

bool WordTable::parse(std::string_view bytes) {
  struct Header {
    char magic[4];
    std::uint32_t version, chars, nodes, children, zero;
    double unknownWeight;
  } h;
  if (bytes.size() < sizeof h) return false;
  std::memcpy(&h, bytes.data(), sizeof h);
  if (std::memcmp(h.magic, "KXWD", 4) != 0 || h.version != kVersion || h.chars < 2 || h.chars > 65536 ||
      h.nodes < h.chars)
    return false;
  std::size_t pos = sizeof h;
  if (!takeArray(bytes, &pos, 65536, charId_) || !takeArray(bytes, &pos, h.chars, charCode_) ||
      !takeArray(bytes, &pos, std::size_t{h.nodes} + 1, childBegin_) || !takeArray(bytes, &pos, h.nodes, weight_) ||
      !takeArray(bytes, &pos, h.nodes, parent_) || !takeArray(bytes, &pos, h.nodes, nodeChar_) ||
      !takeArray(bytes, &pos, h.children, childChar_) || !takeArray(bytes, &pos, h.children, childNode_))
    return false;
  // Every index the lookups follow stays inside its array, so a damaged file
  // cannot send them astray.
  const auto below = [](std::uint32_t limit) { return [limit](std::uint32_t v) { return v < limit; }; };
  if (!std::all_of(charId_.begin(), charId_.end(), below(h.chars)) ||
      !std::all_of(childChar_.begin(), childChar_.end(), below(h.chars)) ||
      !std::all_of(childNode_.begin(), childNode_.end(), below(h.nodes)) ||
      !std::all_of(parent_.begin(), parent_.end(), below(h.nodes)) ||
      !std::all_of(nodeChar_.begin(), nodeChar_.end(), below(h.chars)) ||
      !std::is_sorted(childBegin_.begin(), childBegin_.end()) || childBegin_.back() != h.children ||
      !(h.unknownWeight < 0))
    return false;
  // Walking up from any node ends at a character node, whose parent is the root.
  for (std::uint32_t n = 0; n < h.nodes; ++n) {
    if (n < h.chars ? parent_[n] != 0 : parent_[n] >= n) return false;
  }
  nodeCount_ = h.nodes;
  unknownWeight_ = h.unknownWeight;
  return true;
}

std::uint32_t WordTable::child(std::uint32_t node, std::uint32_t c) const {
  const std::uint16_t* first = childChar_.data() + childBegin_[node];
  const std::uint16_t* last = childChar_.data() + childBegin_[node + 1];
  const std::uint16_t* it = std::lower_bound(first, last, c);
  return it != last && *it == c ? childNode_[it - childChar_.data()] : 0;
}

std::string WordTable::text(std::uint32_t node) const {
  std::string out;
  for (std::uint32_t n = node; n != 0; n = parent_[n]) {
    const std::uint16_t code = charCode_[nodeChar_[n]];
    if (code >= 0x100) out.insert(out.begin(), static_cast<char>(code & 0xFF));
    out.insert(out.begin(), static_cast<char>(code >= 0x100 ? code >> 8 : code));
  }
  return out;
}

int WordTable::length(std::uint32_t node) const {
  int n = 0;
  for (std::uint32_t m = node; m != 0; m = parent_[m]) ++n;
  return n;
}

}  // namespace kx
