/*
 * Refuses an export whose target is one of the store's letter files in runDir, warning with the
 * path in native form.
 */
#include "batch/export_target.h"

#include <QDir>

#include "app/gbk_qt.h"
#include "search/store/keyword_store.h"

namespace kx::batch {

bool refuseLetterFile(const BatchContext& context, QWidget* parent, const QString& path) {
  if (!isLetterFile(context.runDir, app::filePathBytes(path))) return false;
  context.messages.warning(parent, boxTitle(),
                           QStringLiteral(u"不能导出到关键词文件：%1\n那是词库自己的文件，请另选一个文件。")
                               .arg(QDir::toNativeSeparators(path)));
  return true;
}

}  // namespace kx::batch
