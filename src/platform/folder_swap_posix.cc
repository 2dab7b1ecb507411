// folder_swap.h on POSIX systems.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_util.h"
#include "platform/folder_swap.h"

namespace kx {

bool syncFile(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  errno = err;
  return ok;
}

bool swapFolders(const std::string& from, const std::string& to) {
  if (!isFolder(to)) return std::rename(from.c_str(), to.c_str()) == 0;
#ifdef RENAME_EXCHANGE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;  // else the file system cannot swap: rename three times
#endif
  const std::string aside = from + ".old";
  if (std::rename(to.c_str(), aside.c_str()) != 0) return false;
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    const int err = errno;
    std::rename(aside.c_str(), to.c_str());
    errno = err;
    return false;
  }
  std::rename(aside.c_str(), from.c_str());  // should this fail, the old folder stays beside from as ".old"
  return true;
}

}  // namespace kx
