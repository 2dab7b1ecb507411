// Reading members of a zip archive held in memory (an .xlsx is one).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace kx {

class ZipArchive {
 public:
  // bytes must stay alive while the archive is used. Check ok() afterwards.
  explicit ZipArchive(std::string_view bytes);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Whether bytes are a zip archive whose directory could be read.
  bool ok() const { return zip_ != nullptr; }

  // Opens the member named name (compared without regard to ASCII case) for
  // read(); closes the one opened before. False when there is none.
  bool open(std::string_view name);

  // Reads up to capacity inflated bytes of the open member; returns how
  // many, 0 at its end, or -1 when it is damaged (a bad checksum included).
  long read(char* buf, std::size_t capacity);

 private:
  std::pair<std::string_view, std::size_t> memory_;  // the bytes and minizip's place in them
  void* zip_ = nullptr;
  bool memberOpen_ = false;
};

}  // namespace kx
