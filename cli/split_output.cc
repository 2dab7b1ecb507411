/*
 * Writes a batch's matches into one file per query, plus an index. splitFileNames turns each query
 * into a distinct, portable file name. open creates the folder, removes any old index and
 * truncates one file per query. add gathers each keyword in memory under the ids of the queries
 * that found it, and once the total passes kGatherBytes the largest buffers are appended to their
 * files. finish writes what remains and the index. The first write error is kept in error_ and
 * returned by finish; discard deletes what open created.
 */
#include "cli/split_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "cli/search_common.h"
#include "platform/file_util.h"
#include "platform/native_file.h"
#include "text/gbk_codec.h"
#include "text/upper_case.h"

namespace kx::cli {
namespace {

// A byte limit, not a character limit; safeName backs up so that a multibyte UTF-8 character is
// never split.
constexpr std::size_t kNameBytes = 100;

std::string lowerAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

bool reservedOnWindows(const std::string& name) {
  // Only the part before the first dot is checked, so "con.txt" and "Con.tar.gz" both count as
  // reserved.
  const std::string stem = lowerAscii(name.substr(0, name.find('.')));
  for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$"})
    if (stem == device) return true;
  // COM or LPT followed by exactly one digit, such as com1 or lpt0; "com10" has a five-character
  // stem and passes.
  return stem.size() == 4 && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0) && stem[3] >= '0' &&
         stem[3] <= '9';
}

std::string safeName(const std::string& query) {
  std::string name;
  for (char c : query) {
    const auto u = static_cast<unsigned char>(c);
    // Only ASCII bytes are replaced; every byte of a multibyte UTF-8 character is 0x80 or above
    // and is kept.
    name += (u < 0x20 || u == 0x7F || std::strchr("<>:\"/\\|?* ", c)) ? '_' : c;
  }
  if (name.size() > kNameBytes) {
    std::size_t cut = kNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    name.resize(cut);
  }
  // An empty query becomes "_", ".x" becomes "_.x" and "nul" becomes "_nul".
  if (name.empty() || name[0] == '.' || reservedOnWindows(name)) name = "_" + name;
  return name;
}

}  // namespace

std::vector<std::string> splitFileNames(const std::vector<std::string>& queries) {
  std::vector<std::string> names;
  std::unordered_set<std::string> taken;  // upper-cased as Windows compares names, with ".txt"
  for (const std::string& query : queries) {
    const std::string base = safeName(query);
    std::string name = base + ".txt";
    // On a clash "a.txt" becomes "a~2.txt", then "a~3.txt". Each candidate is stored upper-cased,
    // so "A" and "a" collide.
    for (int n = 2; !taken.insert(upperCaseName(name)).second; ++n) name = base + "~" + std::to_string(n) + ".txt";
    names.push_back(std::move(name));
  }
  return names;
}

std::vector<std::string> SplitOutput::paths(const std::string& dir, const std::vector<std::string>& utf8Queries) {
  std::vector<std::string> paths;
  for (const std::string& name : splitFileNames(utf8Queries)) paths.push_back(dir + "/" + name);
  paths.push_back(dir + "/index.tsv");
  return paths;
}

bool SplitOutput::open(const std::string& dir, const std::vector<std::string>& gbkQueries,
                       const std::vector<std::string>& utf8Queries, std::string* error) {
  dir_ = dir;
  queries_ = gbkQueries;
  names_ = splitFileNames(utf8Queries);
  // One buffer per query, indexed by the ids that add receives.
  pending_.assign(names_.size(), {});
  created_ = 0;
  if (!makeFolders(dir)) {
    *error = "cannot create the folder " + dir + ": " + std::strerror(errno);
    return false;
  }
  // An existing index would list files this run truncates. ENOENT only means there was none.
  if (!removeFile(dir_ + "/index.tsv") && errno != ENOENT) {
    *error = "cannot remove the old " + dir_ + "/index.tsv: " + std::strerror(errno);
    return false;
  }
  for (const std::string& name : names_) {
    // "wb" truncates the file. It is closed at once and reopened later in append mode.
    std::FILE* f = openStdioFile(dir_ + "/" + name, "wb");
    if (!f || std::fclose(f) != 0) {
      *error = "cannot create " + dir_ + "/" + name + ": " + std::strerror(errno);
      return false;
    }
    // created_ counts only the files actually made, so discard after a partial open removes just
    // those.
    ++created_;
  }
  return true;
}

void SplitOutput::discard() {
  for (std::size_t i = 0; i < created_; ++i) removeFile(dir_ + "/" + names_[i]);
  removeFile(dir_ + "/index.tsv");
}

void SplitOutput::add(std::string_view keyword, std::span<const std::uint32_t> ids) {
  for (std::uint32_t id : ids) {
    // Each id must be below the query count given to open. A keyword found by three queries is
    // copied three times and adds 3 × (size + 2) bytes.
    pending_[id].append(keyword).append("\r\n");
    pendingBytes_ += keyword.size() + 2;
  }
  if (pendingBytes_ > kGatherBytes) flushLargest();
}

void SplitOutput::flushLargest() {
  // The largest gatherings first, down to half the budget: a rare query's few
  // keywords wait for the end instead of costing an open and a close each time.
  std::vector<std::size_t> order(pending_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorted by size, largest first.
  std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) { return pending_[a].size() > pending_[b].size(); });
  for (std::size_t i : order) {
    // Stops once the total is down to half of kGatherBytes, or at the first empty buffer, since
    // every later one is empty too.
    if (pendingBytes_ <= kGatherBytes / 2 || pending_[i].empty()) break;
    append(names_[i], pending_[i]);
    // The total drops even when append failed; that failure is kept in error_.
    pendingBytes_ -= pending_[i].size();
    // Swapping with a temporary frees the buffer's capacity as well as its content.
    std::string().swap(pending_[i]);
  }
}

bool SplitOutput::append(const std::string& name, std::string_view bytes) {
  std::FILE* f = openStdioFile(dir_ + "/" + name, "ab");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f && std::fclose(f) != 0) ok = false;
  // Only the first failure is kept.
  if (!ok && error_.empty()) error_ = "writing " + dir_ + "/" + name + " failed: " + std::strerror(errno);
  return ok;
}

bool SplitOutput::flush() {
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    if (pending_[i].empty()) continue;
    append(names_[i], pending_[i]);
    std::string().swap(pending_[i]);
  }
  pendingBytes_ = 0;
  return error_.empty();
}

bool SplitOutput::finish(const std::vector<std::int64_t>& counts, std::string* error) {
  // flush's result is not needed here, because any failure is already in error_.
  flush();
  std::string index = "file\tquery\tcount\r\n";
  for (std::size_t i = 0; i < names_.size(); ++i) {
    // The names came from the queries, so GBK holds them too.
    index += utf8ToGbk(names_[i]).value_or(names_[i]) + "\t" + tsvField(queries_[i]) + "\t" + std::to_string(counts[i]) + "\r\n";
  }
  std::FILE* f = openStdioFile(dir_ + "/index.tsv", "wb");
  const bool ok = f && std::fwrite(index.data(), 1, index.size(), f) == index.size();
  if ((f && std::fclose(f) != 0) || !ok) {
    if (error_.empty()) error_ = "writing " + dir_ + "/index.tsv failed: " + std::strerror(errno);
  }
  *error = error_;
  return error_.empty();
}

}  // namespace kx::cli
