// The mining page's exports: each asks where to, writes the file whole or not
// at all, and says where it went and how many rows it holds.
#include <QDir>

#include "app/gbk_qt.h"
#include "text/gbk_codec.h"
#include "batch/export_target.h"
#include "batch/fault_text.h"
#include "batch/mining_page.h"
#include "batch/mining_run.h"
#include "batch/root_table_model.h"
#include "search/run/export_file.h"
#include "sheet/table_writer.h"

namespace kx::batch {

// Does nothing with no run or with one still going, since the result is read only after the thread
// ends.
void MiningPage::exportUnionCommand() {
  if (!run_ || running()) return;
  const QString path = context_.dialogs.askSaveFile(this, QStringLiteral(u"导出合集"), QStringLiteral(u"文本文件 (*.txt)"),
                                                    QStringLiteral("txt"));
  // An empty path means the dialog was cancelled; refuseLetterFile can also end the command before
  // anything is written.
  if (path.isEmpty() || refuseLetterFile(context_, this, path)) return;
  const KeywordList& keywords = run_->result().keywords();
  // writeExportFile is handed a filler that adds every union keyword in store order. Its outcome
  // carries an error code, nonzero on failure, and the number of rows written.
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

void MiningPage::exportTableCommand(bool xlsx) {
  if (!run_ || running()) return;
  const QString path = xlsx ? context_.dialogs.askSaveFile(this, QStringLiteral(u"导出统计表"),
                                                           QStringLiteral(u"Excel 工作簿 (*.xlsx)"), QStringLiteral("xlsx"))
                            : context_.dialogs.askSaveFile(this, QStringLiteral(u"导出统计表"),
                                                           QStringLiteral(u"CSV 表格 (*.csv)"), QStringLiteral("csv"));
  if (path.isEmpty() || refuseLetterFile(context_, this, path)) return;
  // The rows in the order the table shows them, the union below.
  Table sheet;
  sheet.headings = {"词根", "关键词数", "占合集(%)"};
  // Percent truncated to two decimals by the integer division. For example, 1234 of 5000 gives
  // 1234*10000/5000 = 2468, shown as 24.68. An empty union gives 0.
  auto share = [](std::int64_t count, std::int64_t all) {
    return all > 0 ? static_cast<double>(count * 10000 / all) / 100.0 : 0.0;
  };
  const std::int64_t all = table_->unionCount();
  // Rows follow the model's present row order; wordAt maps each row to the word's index in words()
  // and counts().
  for (int row = 0; row < table_->rowCount(); ++row) {
    const auto word = static_cast<std::size_t>(table_->wordAt(row));
    const std::int64_t count = table_->counts()[word];
    sheet.rows.push_back({gbkToUtf8(table_->words()[word]), static_cast<double>(count), share(count, all)});
  }
  // The closing row is the deduplicated union at 100 percent; its count is unionCount, taken once
  // above.
  sheet.rows.push_back({std::string("合集（去重）"), static_cast<double>(all), 100.0});
  std::string error;
  const std::string file = app::filePathBytes(path);
  // Either writer reports failure as false with text in error, and that text is what the warning
  // shows.
  const bool written = xlsx ? writeXlsxTable(file, sheet, "词根统计", &error) : writeCsvTable(file, sheet, &error);
  const QString shown = QDir::toNativeSeparators(path);
  if (!written) {
    context_.messages.warning(this, boxTitle(),
                              QStringLiteral(u"导出失败：%1\n原因：%2\n文件没有写入。").arg(shown, QString::fromStdString(error)));
    return;
  }
  context_.messages.information(this, boxTitle(),
                                QStringLiteral(u"已导出统计表（%1 个词根和合集）到：\n%2").arg(table_->rowCount()).arg(shown));
}

}  // namespace kx::batch
