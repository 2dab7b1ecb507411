/*
 * Builds a file-error reason from an errno value: a Chinese phrase for common causes followed by
 * the C library's text in full-width brackets, or the library's text alone for any other cause.
 */
#include <cerrno>
#include <cstring>

#include "platform/error_reason.h"

namespace kx {
namespace {

const char* chineseReason(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return "没有权限";
    case ENOSPC:
#ifdef EDQUOT
    // EDQUOT is not defined everywhere, so its case exists only where it is.
    case EDQUOT:
#endif
    case EFBIG: return "磁盘已满";
    case ENOENT: return "找不到文件或文件夹";
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK: return "文件正被另一个程序使用";
    case EROFS: return "磁盘或文件夹是只读的";
    case EISDIR: return "这是一个文件夹";
    // nullptr makes errorReason return the English text alone.
    default: return nullptr;
  }
}

}  // namespace

std::string errorReason(int error) {
  const std::string english = std::strerror(error);
  const char* chinese = chineseReason(error);
  return chinese ? std::string(chinese) + "（" + english + "）" : english;
}

}  // namespace kx
