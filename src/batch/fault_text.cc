#include "batch/fault_text.h"

#include <cerrno>
#include <cstring>

namespace kx::batch {

QString faultText(int error) {
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG: return QStringLiteral(u"磁盘空间不足");
    case EROFS: return QStringLiteral(u"磁盘或文件夹是只读的");
    case EACCES:
    case EPERM: return QStringLiteral(u"没有写入权限（文件夹只读，或文件正被其他程序使用）");
    case ENOENT: return QStringLiteral(u"文件夹不存在");
    case EISDIR: return QStringLiteral(u"这是一个文件夹");
    default: return QString::fromLocal8Bit(std::strerror(error));
  }
}

}  // namespace kx::batch
