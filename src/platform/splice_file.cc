/*
 * Keeps byte stores where a range can be replaced by bytes of another length, either on disk or in
 * memory. readAll is shared by both kinds and pulls the whole content through readAt in blocks.
 * The disk splice reads everything from the offset on and builds the new tail in memory. It then
 * grows the file, writes once, shrinks the file and syncs, writing the old tail back if a step
 * fails.
 */
#include "platform/splice_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kx {
namespace {

// This is the most that one readAt call is asked for, so large contents are read in 64 KiB steps.
constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

bool SpliceFile::readAll(std::string& out) const {
  out.clear();
  if (!isOpen()) return false;
  const std::uint64_t n = size();
  out.resize(static_cast<std::size_t>(n));
  std::size_t got = 0;
  while (got < out.size()) {
    std::size_t step = readAt(got, out.data() + got, std::min(kBlock, out.size() - got));
    // A zero read before the expected end means a read error or an early end, and out keeps only
    // the bytes already read.
    if (step == 0) {
      out.resize(got);
      return false;
    }
    got += step;
  }
  return true;
}

// ---- DiskSpliceFile ----

std::unique_ptr<DiskSpliceFile> DiskSpliceFile::open(const std::string& path, int* error) {
  NativeFile file;
  if (!file.open(path, NativeFile::Access::ReadWriteHeld)) {
    if (error) *error = errno;
    return nullptr;
  }
  return std::unique_ptr<DiskSpliceFile>(new DiskSpliceFile(std::move(file), path));
}

DiskSpliceFile::~DiskSpliceFile() { close(); }

void DiskSpliceFile::close() { file_.close(); }

std::uint64_t DiskSpliceFile::size() const {
  std::uint64_t n = 0;
  // A failed size query reads as an empty file.
  return file_.size(n) ? n : 0;
}

std::size_t DiskSpliceFile::readAt(std::uint64_t offset, char* out, std::size_t n) const {
  return file_.readAt(offset, out, n);
}

bool DiskSpliceFile::splice(std::uint64_t offset, std::uint64_t count, std::string_view bytes) {
  if (!file_.isOpen()) return false;
  const std::uint64_t oldSize = size();
  if (offset > oldSize || count > oldSize - offset) return false;
  // At equal length nothing moves, so one write in place is enough, and replacing nothing with
  // nothing succeeds without touching the file.
  if (bytes.size() == count) {
    if (count == 0) return true;
    ++writes_;
    return file_.writeAt(offset, bytes.data(), bytes.size()) && file_.sync();
  }

  // Everything from offset on is read first: the moved tail, and the old
  // bytes, to put back if a write fails after the file changed.
  std::string old(static_cast<std::size_t>(oldSize - offset), '\0');
  for (std::size_t got = 0; got < old.size();) {
    std::size_t step = readAt(offset + got, old.data() + got, std::min(kBlock, old.size() - got));
    if (step == 0) return false;  // nothing written yet: the file is unchanged
    got += step;
  }
  std::string buf(bytes);
  // Example: for 10 bytes and splice(4, 2, "abc"), old holds bytes 4..9 and buf is abc plus the
  // last four of them, 7 bytes, so newSize is 11 and the file grows first.
  buf.append(old, static_cast<std::size_t>(count), std::string::npos);
  const std::uint64_t newSize = offset + buf.size();

  // Room first: when the file cannot grow (full disk, quota, size limit),
  // stop before a byte of it changed.
  if (newSize > oldSize) {
    ++resizes_;
    if (!file_.resize(newSize)) return false;
  }
  bool ok = true;
  if (!buf.empty()) {
    ++writes_;
    ok = file_.writeAt(offset, buf.data(), buf.size());
  }
  if (ok && newSize < oldSize) {
    ++resizes_;
    ok = file_.resize(newSize);
  }
  if (!ok) {
    // Puts the old document back as far as the platform lets us.
    const int err = errno;
    if (file_.writeAt(offset, old.data(), old.size())) file_.resize(oldSize);
    errno = err;
  }
  // Reported as reaching the file only once it is on the disk.
  return ok && file_.sync();
}

// ---- MemorySpliceFile ----

MemorySpliceFile::MemorySpliceFile(std::string_view initial) {
  reserveFor(initial.size());
  bytes_.assign(initial.begin(), initial.end());
}

void MemorySpliceFile::reserveFor(std::size_t n) {
  if (n <= bytes_.capacity()) return;
  constexpr std::size_t kStep = 1024;
  // Rounds up to a multiple of 1024, so n = 1500 reserves 2048.
  bytes_.reserve((n + kStep - 1) / kStep * kStep);
}

bool MemorySpliceFile::splice(std::uint64_t offset, std::uint64_t count, std::string_view bytes) {
  if (!open_) return false;
  const std::size_t size = bytes_.size();
  if (offset > size || count > size - offset) return false;
  const auto at = static_cast<std::size_t>(offset);
  const auto del = static_cast<std::size_t>(count);
  if (bytes.size() > del) reserveFor(size - del + bytes.size());
  // Example: for "abcdef" and splice(1, 3, "X"), common is 1, so X overwrites b, then c and d are
  // erased, giving aXef.
  const std::size_t common = std::min(del, bytes.size());
  std::copy_n(bytes.data(), common, bytes_.begin() + static_cast<std::ptrdiff_t>(at));
  if (del > common) {
    auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(at + common);
    bytes_.erase(first, first + static_cast<std::ptrdiff_t>(del - common));
  } else if (bytes.size() > common) {
    bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(at + common), bytes.data() + common,
                  bytes.data() + bytes.size());
  }
  return true;
}

std::size_t MemorySpliceFile::readAt(std::uint64_t offset, char* out, std::size_t n) const {
  if (!open_ || offset >= bytes_.size()) return 0;
  // Clamps to the bytes left after offset, so a read near the end copies fewer than n.
  std::size_t k = std::min(n, bytes_.size() - static_cast<std::size_t>(offset));
  std::memcpy(out, bytes_.data() + offset, k);
  return k;
}

void MemorySpliceFile::close() {
  // Once closed, splice and readAt fail, size is 0, and the buffer's memory is released.
  open_ = false;
  bytes_.clear();
  bytes_.shrink_to_fit();
}

}  // namespace kx
