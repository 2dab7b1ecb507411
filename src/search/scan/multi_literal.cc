/*
 * Finds many byte strings in one pass by grouping the non-empty patterns by key length (4, 2 or 1
 * bytes), and giving each group a bit filter over its keys and an open-addressing table from key
 * to a range of pattern ids. findAll tests each position of the text against each group's filter
 * and hands the few that pass to verify, which looks the key up and compares the rest of each
 * pattern. A list with exactly one non-empty pattern skips the groups and uses a single substring
 * search. findAnchored builds one key per group from the keyword's start or end. Everything is
 * fixed by the constructor, so the search methods only read.
 */
#include "search/scan/multi_literal.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kx {
namespace {

constexpr std::uint32_t kMul = 0x9E3779B1u;

// A 3-byte pattern gets keyLen 2, a 5-byte one 4; a pattern is never shorter than its key.
int keyLenFor(std::size_t patternLen) { return patternLen >= 4 ? 4 : patternLen >= 2 ? 2 : 1; }

// Bytes past keyLen stay zero, so 1- and 2-byte keys stay below 256 and 65536, which lets their
// filters spend one bit on each possible key.
std::uint32_t load(const char* p, int keyLen) {
  std::uint32_t k = 0;
  std::memcpy(&k, p, static_cast<std::size_t>(keyLen));  // little-endian hosts only, like the rest
  return k;
}

// The high bits of the product are folded into the low ones before masking, because the mask keeps
// only low bits; mask is the table size minus one.
std::size_t slotIndex(std::uint32_t key, std::size_t mask) {
  const std::uint32_t h = key * kMul;
  return (h ^ (h >> 15)) & mask;
}

// Whether p stands at at, given that its first keyLen bytes do.
bool tailMatches(const std::string& p, const char* at, int keyLen) {
  const auto skip = static_cast<std::size_t>(keyLen);
  // The caller must have checked that p fits in the text from at onward.
  return p.size() == skip || std::memcmp(at + skip, p.data() + skip, p.size() - skip) == 0;
}

}  // namespace

MultiLiteral::MultiLiteral(const std::vector<std::string>& patterns, Anchor anchor)
    : anchor_(anchor), patterns_(patterns) {
  // Indexed by key length, so only slots 1, 2 and 4 are used.
  std::vector<std::uint32_t> members[5];
  std::size_t nonEmpty = 0;
  for (std::uint32_t id = 0; id < patterns_.size(); ++id) {
    if (patterns_[id].empty()) continue;
    members[keyLenFor(patterns_[id].size())].push_back(id);
    if (++nonEmpty == 1) only_ = id;
  }
  // only_ survives only when exactly one pattern is non-empty; two or more, or none at all, set it
  // back to kNone.
  if (nonEmpty != 1) only_ = kNone;
  // Groups go longest key first, so findAll collects one group's hits before the next and has to
  // sort when there are several.
  for (int keyLen : {4, 2, 1}) {
    if (members[keyLen].empty()) continue;
    groups_.emplace_back();
    groups_.back().keyLen = keyLen;
    build(groups_.back(), members[keyLen]);
  }
}

std::uint32_t MultiLiteral::keyOf(std::string_view pattern, int keyLen) const {
  // For LineEnd the key is the last keyLen bytes.
  const std::size_t at = anchor_ == Anchor::LineEnd ? pattern.size() - static_cast<std::size_t>(keyLen) : 0;
  return load(pattern.data() + at, keyLen);
}

void MultiLiteral::build(Group& g, const std::vector<std::uint32_t>& members) {
  // Groups keyed on 1 or 2 bytes keep one bit for each possible key: 2^8 or 2^16 bits.
  int bits = g.keyLen * 8;
  if (g.keyLen == 4) {
    // About 128 bits a pattern let through 0.7% of the positions of Chinese
    // text for 1,000 two-character words; 2^22 bits (512 KiB) at most.
    bits = std::clamp(static_cast<int>(std::bit_width(members.size() * 128 - 1)), 12, 22);
    g.hashShift = static_cast<unsigned>(32 - bits);
  }
  g.filter.assign((std::size_t{1} << bits) / 64 + 1, 0);

  std::vector<std::pair<std::uint32_t, std::uint32_t>> keyed;  // (key, id)
  for (std::uint32_t id : members) keyed.emplace_back(keyOf(patterns_[id], g.keyLen), id);
  // Sorting puts equal keys side by side, so each distinct key gets one slot whose ids form one
  // run, in ascending order.
  std::sort(keyed.begin(), keyed.end());
  // At least twice as many slots as patterns, hence as distinct keys, so empty slots always remain
  // and each probe ends: 3 patterns give 8 slots.
  g.slots.assign(std::bit_ceil(keyed.size() * 2), {});
  const std::size_t mask = g.slots.size() - 1;
  for (std::size_t i = 0; i < keyed.size();) {
    const std::uint32_t key = keyed[i].first;
    const std::uint32_t bit = g.bitOf(key);
    g.filter[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    std::size_t s = slotIndex(key, mask);
    while (g.slots[s].begin != g.slots[s].end) s = (s + 1) & mask;
    g.slots[s].key = key;
    g.slots[s].begin = static_cast<std::uint32_t>(g.ids.size());
    for (; i < keyed.size() && keyed[i].first == key; ++i) g.ids.push_back(keyed[i].second);
    g.slots[s].end = static_cast<std::uint32_t>(g.ids.size());
  }
}

const MultiLiteral::Group::Slot* MultiLiteral::Group::find(std::uint32_t key) const {
  const std::size_t mask = slots.size() - 1;
  for (std::size_t s = slotIndex(key, mask);; s = (s + 1) & mask) {
    // An empty slot ends the probe chain, meaning the key is not in the group.
    if (slots[s].begin == slots[s].end) return nullptr;
    if (slots[s].key == key) return &slots[s];
  }
}

void MultiLiteral::verify(const Group& g, std::uint32_t key, std::string_view text, std::size_t pos,
                          std::vector<Hit>* hits, std::vector<std::uint32_t>* ids) const {
  const Group::Slot* slot = g.find(key);
  if (!slot) return;
  for (std::uint32_t k = slot->begin; k < slot->end; ++k) {
    const std::uint32_t id = g.ids[k];
    const std::string& p = patterns_[id];
    if (anchor_ == Anchor::LineEnd) {
      // LineEnd compares the pattern with the end of the keyword and ignores pos.
      if (p.size() <= text.size() && std::memcmp(text.data() + text.size() - p.size(), p.data(), p.size()) == 0)
        ids->push_back(id);
    } else if (p.size() <= text.size() - pos && tailMatches(p, text.data() + pos, g.keyLen)) {
      // findAll passes hits and findAnchored passes ids, so each call fills exactly one of them.
      if (hits) {
        hits->push_back({static_cast<std::uint32_t>(pos), id});
      } else {
        ids->push_back(id);
      }
    }
  }
}

template <int KeyLen>
void MultiLiteral::scanGroup(const Group& g, std::string_view text, std::vector<Hit>& out) const {
  if (text.size() < KeyLen) return;
  const char* const s = text.data();
  const std::size_t last = text.size() - KeyLen;
  // Locals, so the loop keeps them in registers across the rare verify calls.
  const std::uint64_t* const filter = g.filter.data();
  const unsigned shift = g.hashShift;
  for (std::size_t i = 0; i <= last; ++i) {
    std::uint32_t k = 0;
    std::memcpy(&k, s + i, KeyLen);
    // This must compute the same bit as Group::bitOf, or scanning would test bits the build never
    // set.
    const std::uint32_t bit = KeyLen == 4 ? (k * kMul) >> shift : k;
    if ((filter[bit >> 6] >> (bit & 63)) & 1) [[unlikely]] verify(g, k, text, i, &out, nullptr);
  }
}

void MultiLiteral::findAll(std::string_view text, std::vector<Hit>& out) const {
  if (only_ != kNone) {
    const char* end = text.data() + text.size();
    // Moving on by one byte after each hit also finds overlapping occurrences: "aa" in "aaa" at 0
    // and 1.
    for (const char* at = text.data(); (at = findSubstring(at, end, patterns_[only_])) != nullptr; ++at)
      out.push_back({static_cast<std::uint32_t>(at - text.data()), only_});
    return;
  }
  const std::size_t first = out.size();
  for (const Group& g : groups_) {
    if (g.keyLen == 4) scanGroup<4>(g, text, out);
    if (g.keyLen == 2) scanGroup<2>(g, text, out);
    if (g.keyLen == 1) scanGroup<1>(g, text, out);
  }
  // A single group already yields positions in ascending order; the stable sort keeps, at one
  // position, longer-key hits before shorter ones.
  if (groups_.size() > 1) {
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [](const Hit& a, const Hit& b) { return a.pos < b.pos; });
  }
}

void MultiLiteral::findAnchored(std::string_view keyword, std::vector<std::uint32_t>& out) const {
  for (const Group& g : groups_) {
    const auto len = static_cast<std::size_t>(g.keyLen);
    // A keyword shorter than the group's key can start or end with none of its patterns.
    if (keyword.size() < len) continue;
    const std::uint32_t k = keyOf(keyword, g.keyLen);
    if (g.mayHold(k)) verify(g, k, keyword, 0, nullptr, &out);
  }
}

}  // namespace kx
