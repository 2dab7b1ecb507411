// NativeFile and the folder functions of file_util.h on POSIX systems.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

#include "platform/file_util.h"
#include "platform/native_file.h"

namespace kx {
namespace {

int fdOf(std::intptr_t h) { return static_cast<int>(h); }

}  // namespace

// Whatever this object held before is closed first, so a failed open leaves it closed.
bool NativeFile::open(const std::string& path, Access access) {
  close();
  int flags = O_CLOEXEC;
  switch (access) {
    case Access::Read: flags |= O_RDONLY; break;
    case Access::CreateTruncate: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case Access::ReadWriteShared:
    case Access::ReadWriteHeld: flags |= O_RDWR | O_CREAT; break;
    case Access::CreateNew: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
  }
  // A holder that locked a file which a writer then replaced by renaming a
  // new one over its name opens the name again (a few times at most).
  for (int attempt = 0; attempt < 8; ++attempt) {
    int fd;
    do {
      // A CreateNew file starts readable and writable by its owner only; other created files get
      // 0666, narrowed by the umask.
      fd = ::open(path.c_str(), flags, access == Access::CreateNew ? 0600 : 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    struct stat st {};
    // Exports may go to a device or a pipe; everything else needs a plain file.
    const bool plainOnly = access != Access::CreateTruncate;
    // Opening a directory read-only succeeds, so folders are refused here after fstat.
    // CreateTruncate lets devices and pipes through; the other modes need a regular file.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (plainOnly && !S_ISREG(st.st_mode))) {
      // st is zero-initialised, so after a failed fstat S_ISDIR is false and fstat's own errno is
      // reported.
      int err = S_ISDIR(st.st_mode) ? EISDIR : (errno ? errno : EINVAL);
      ::close(fd);
      errno = err;
      return false;
    }
    if (access == Access::ReadWriteHeld) {
      // LOCK_NB makes a lock held through another descriptor fail at once with EWOULDBLOCK instead
      // of waiting; only EINTR is retried.
      while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int err = errno;
        ::close(fd);
        errno = err;
        return false;
      }
      struct stat now {};
      // The lock only counts if the name still leads to the locked inode. Example: the holder
      // opens inode 10, a writer renames inode 11 over the name, the holder locks 10, stat now
      // shows 11, so the descriptor is dropped and the name opened again.
      if (::stat(path.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
        ::close(fd);
        continue;
      }
    }
    handle_ = fd;
    return true;
  }
  // Every attempt lost the name to a rename, which is reported like a file held elsewhere.
  errno = EWOULDBLOCK;
  return false;
}

bool NativeFile::close() {
  if (handle_ == kClosed) return true;
  int fd = fdOf(handle_);
  // handle_ is cleared before ::close, so the object counts as closed even when close reports an
  // error.
  handle_ = kClosed;
  return ::close(fd) == 0;  // releases the flock with the last descriptor
}

bool NativeFile::sync() {
  if (handle_ == kClosed) return false;
  // fdatasync flushes the data and the metadata needed to read it back, such as the length, but
  // not timestamps.
  while (::fdatasync(fdOf(handle_)) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool NativeFile::copyModeOf(const std::string& path) {
  struct stat st {};
  if (handle_ == kClosed || ::stat(path.c_str(), &st) != 0) return false;
  // Only the permission, setuid, setgid and sticky bits are copied, never the file type bits.
  return ::fchmod(fdOf(handle_), st.st_mode & 07777) == 0;
}

bool NativeFile::size(std::uint64_t& out) const {
  if (handle_ == kClosed) return false;
  struct stat st {};
  if (::fstat(fdOf(handle_), &st) != 0) return false;
  out = static_cast<std::uint64_t>(st.st_size);
  return true;
}

std::size_t NativeFile::readAt(std::uint64_t offset, void* out, std::size_t n) const {
  if (handle_ == kClosed) return 0;
  auto* p = static_cast<char*>(out);
  std::size_t got = 0;
  while (got < n) {
    // pread leaves the descriptor's offset alone, so reads at different offsets do not disturb
    // each other. A return of 0 is the end of the file; any error except EINTR ends the loop with
    // the bytes got so far.
    ssize_t step = ::pread(fdOf(handle_), p + got, n - got, static_cast<off_t>(offset + got));
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) break;
    got += static_cast<std::size_t>(step);
  }
  return got;
}

bool NativeFile::writeAt(std::uint64_t offset, const void* data, std::size_t n, std::size_t* written) {
  if (written) *written = 0;
  if (handle_ == kClosed) return false;
  const auto* p = static_cast<const char*>(data);
  bool inOrder = false;  // a pipe, FIFO or terminal: no offsets, the bytes go in order
  while (n > 0) {
    ssize_t put = inOrder ? ::write(fdOf(handle_), p, n) : ::pwrite(fdOf(handle_), p, n, static_cast<off_t>(offset));
    // pwrite fails with ESPIPE on a pipe or FIFO; from then on the rest goes through write, in
    // order.
    if (put < 0 && errno == ESPIPE && !inOrder) {
      inOrder = true;
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write that takes no bytes of a nonzero request is reported as a full disk.
      if (put == 0) errno = ENOSPC;
      return false;
    }
    p += put;
    n -= static_cast<std::size_t>(put);
    offset += static_cast<std::uint64_t>(put);
    if (written) *written += static_cast<std::size_t>(put);
  }
  return true;
}

bool NativeFile::resize(std::uint64_t length) {
  std::uint64_t now = 0;
  if (!size(now)) return false;
  const int fd = fdOf(handle_);
  if (length > now) {
    // Allocates the blocks too (a sparse extension would only move the
    // failure to the later write); beyond a size limit this fails with EFBIG.
    int err = ::posix_fallocate(fd, static_cast<off_t>(now), static_cast<off_t>(length - now));
    if (err == 0) return true;
    // A partly made extension is cut back to the old length, retrying only on EINTR; the fallocate
    // error is the one reported.
    while (::ftruncate(fd, static_cast<off_t>(now)) != 0 && errno == EINTR) {
    }
    errno = err;
    return false;
  }
  while (::ftruncate(fd, static_cast<off_t>(length)) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool renameReplacing(const std::string& from, const std::string& to) {
  // On POSIX, rename replaces an existing target in one step.
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool syncFolder(const std::string& folder) {
  // The folder is opened read-only as a directory; fsync on it makes renames into it durable.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int rc;
  do {
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  const int err = errno;
  ::close(fd);
  errno = err;
  return rc == 0;
}

std::string finalLinkTarget(const std::string& path) {
  std::string at = path;
  std::vector<char> buf(PATH_MAX + 1);
  for (int hops = 0; hops < 40; ++hops) {
    // readlink writes no terminator. A result that fills the whole buffer may have been cut, so it
    // is treated like no link.
    const ssize_t n = ::readlink(at.c_str(), buf.data(), buf.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) break;  // no link (or none that fits a path)
    const std::string to(buf.data(), static_cast<std::size_t>(n));
    const std::size_t cut = at.rfind('/');
    // Example: at "/etc/app/conf" whose link text is "../shared/conf" becomes
    // "/etc/app/../shared/conf"; an absolute link text replaces at whole.
    at = to[0] == '/' || cut == std::string::npos ? to : at.substr(0, cut + 1) + to;
  }
  return at;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

long currentProcessId() { return static_cast<long>(::getpid()); }

bool makeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  // mkdir failing with EEXIST still counts as success when what is at path is a folder.
  const int err = errno;  // why mkdir failed, not why a later stat did
  if (isFolder(path)) return true;
  errno = err;
  return false;
}

std::FILE* openStdioFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool isFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string executableFolder() {
  std::vector<char> buf(PATH_MAX + 1);
  // /proc/self/exe is a Linux link to the running executable; n gives its length, since readlink
  // adds no terminator.
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  std::string exe(buf.data(), static_cast<std::size_t>(n));
  return std::string(parentFolder(exe));
}

}  // namespace kx
