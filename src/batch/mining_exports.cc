// The mining page's exports: each asks where to, writes the file whole or not
// at all, and says where it went and how many rows it holds.
#include <QDir>

#include "app/gbk_qt.h"
#include "batch/fault_text.h"
#include "batch/mining_page.h"
#include "batch/mining_run.h"
#include "search/run/export_file.h"

namespace kx::batch {

void MiningPage::exportUnionCommand() {
  if (!run_ || running()) return;
  const QString path = context_.dialogs.askSaveFile(this, QStringLiteral(u"导出合集"), QStringLiteral(u"文本文件 (*.txt)"),
                                                    QStringLiteral("txt"));
  if (path.isEmpty()) return;
  const KeywordList& keywords = run_->result().keywords();
  const ExportOutcome done = writeExportFile(app::filePathBytes(path), [&](ResultSink& sink) {
    for (std::size_t k = 0; k < keywords.size(); ++k) sink.add(keywords.at(k));
  });
  const QString shown = QDir::toNativeSeparators(path);
  if (done.error != 0) {
    context_.messages.warning(this, boxTitle(),
                              QStringLiteral(u"导出失败：%1\n原因：%2。文件没有写入。").arg(shown, faultText(done.error)));
    return;
  }
  context_.messages.information(this, boxTitle(),
                                QStringLiteral(u"已导出 %1 个关键词到：\n%2").arg(done.rows).arg(shown));
}

}  // namespace kx::batch
