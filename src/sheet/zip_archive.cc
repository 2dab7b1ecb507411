/*
 * Gives minizip file callbacks that read from the bytes in memory, so the archive is opened and
 * inflated without a file. The callbacks share memory_, the bytes and a read position, which is
 * passed as minizip's opaque pointer and handed back by open as the stream. open() locates and
 * opens one member at a time, and read() inflates from whichever member is open.
 */
#include "sheet/zip_archive.h"

#include <unzip.h>

#include <algorithm>
#include <cstring>

namespace kx {
namespace {

// minizip's file calls, answered from the bytes in memory.
struct MemoryCalls {
  static voidpf ZCALLBACK open(voidpf opaque, const void*, int) { return opaque; }
  static uLong ZCALLBACK read(voidpf, voidpf stream, void* buf, uLong size) {
    auto* m = static_cast<std::pair<std::string_view, std::size_t>*>(stream);
    // Reads are clamped to what remains after the position, so at the end they return 0.
    const std::size_t n = std::min<std::size_t>(size, m->first.size() - m->second);
    std::memcpy(buf, m->first.data() + m->second, n);
    m->second += n;
    return static_cast<uLong>(n);
  }
  static uLong ZCALLBACK write(voidpf, voidpf, const void*, uLong) { return 0; }
  static ZPOS64_T ZCALLBACK tell(voidpf, voidpf stream) {
    return static_cast<std::pair<std::string_view, std::size_t>*>(stream)->second;
  }
  static long ZCALLBACK seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* m = static_cast<std::pair<std::string_view, std::size_t>*>(stream);
    const ZPOS64_T base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0
                          : origin == ZLIB_FILEFUNC_SEEK_CUR ? m->second
                                                             : m->first.size();
    // A target past the end is refused; counted from the end, only offset 0 is in range.
    if (base + offset > m->first.size()) return -1;
    m->second = static_cast<std::size_t>(base + offset);
    return 0;
  }
  static int ZCALLBACK close(voidpf, voidpf) { return 0; }
  static int ZCALLBACK error(voidpf, voidpf) { return 0; }
};

}  // namespace

ZipArchive::ZipArchive(std::string_view bytes) : memory_{bytes, 0} {
  zlib_filefunc64_def calls{};
  calls.zopen64_file = MemoryCalls::open;
  calls.zread_file = MemoryCalls::read;
  calls.zwrite_file = MemoryCalls::write;
  calls.ztell64_file = MemoryCalls::tell;
  calls.zseek64_file = MemoryCalls::seek;
  calls.zclose_file = MemoryCalls::close;
  calls.zerror_file = MemoryCalls::error;
  calls.opaque = &memory_;
  // On failure zip_ stays null, which ok(), open() and the destructor check.
  zip_ = unzOpen2_64("memory", &calls);
}

ZipArchive::~ZipArchive() {
  if (!zip_) return;
  if (memberOpen_) unzCloseCurrentFile(zip_);
  unzClose(zip_);
}

bool ZipArchive::open(std::string_view name) {
  if (!zip_) return false;
  if (memberOpen_) unzCloseCurrentFile(zip_);
  memberOpen_ = false;
  const std::string wanted(name);
  // The 2 asks minizip for a case-insensitive name match.
  if (unzLocateFile(zip_, wanted.c_str(), 2) != UNZ_OK) return false;
  memberOpen_ = unzOpenCurrentFile(zip_) == UNZ_OK;
  return memberOpen_;
}

long ZipArchive::read(char* buf, std::size_t capacity) {
  if (!memberOpen_) return -1;
  // The count is capped at 2^30 so it fits both the unsigned argument and the int result.
  const int got = unzReadCurrentFile(zip_, buf, static_cast<unsigned>(std::min<std::size_t>(capacity, 1 << 30)));
  return got < 0 ? -1 : got;
}

}  // namespace kx
