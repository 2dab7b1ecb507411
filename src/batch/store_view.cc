// The 词库 page's view of the store: keywords per category and letter as the
// counts file gives them, each letter file's size (or that it is missing or
// damaged), and the size of them all.
#include <QLabel>
#include <QLocale>
#include <QTableWidget>

#include "batch/store_page.h"
#include "config/keyword_counts.h"
#include "platform/file_util.h"
#include "search/store/store_summary.h"

namespace kx::batch {
namespace {

QString sizeText(std::uint64_t bytes) {
  if (bytes < 1024) return QStringLiteral(u"%1 B").arg(bytes);
  // Below 1024 the exact byte count is shown. 1536 gives "1.5 KB" and 3145728 gives "3.0 MB".
  if (bytes < 1024 * 1024) return QStringLiteral(u"%1 KB").arg(static_cast<double>(bytes) / 1024.0, 0, 'f', 1);
  return QStringLiteral(u"%1 MB").arg(static_cast<double>(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

void setCell(QTableWidget* table, int row, int column, const QString& text) {
  // A new item is made for every cell on each refresh; the table takes ownership of each one.
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  table->setItem(row, column, item);
}

}  // namespace

void StorePage::showStore() {
  const StoreSummary summary = summarizeStore(context_.runDir);
  const QLocale english(QLocale::English);
  // The counts as the main window shows them; a missing counts file is not made.
  const bool countsFile = fileExists(countsFilePath(context_.runDir));
  KeywordStore counts;
  if (countsFile) loadCounts(counts, context_.runDir);
  const auto countText = [&](int c, int index) {
    // Every count cell shows "—" when there is no counts file.
    return countsFile ? english.toString(counts.keywordCount(static_cast<KeywordCategory>(c), index)) : QStringLiteral(u"—");
  };
  QStringList faults;
  // c runs over the two categories, whose column pairs 2c and 2c+1 match the headers set in
  // buildForm.
  for (int c = 0; c < 2; ++c) {
    std::uint64_t bytes = 0;
    int missing = 0, damaged = 0;
    for (int i = 1; i <= kLetterFileCount; ++i) {
      // summary.files is indexed by letter from 1, and letter i goes on row i-1.
      const LetterFileState& file = summary.files[c][i];
      const int row = i - 1;
      setCell(storeTable_, row, 2 * c, countText(c, i));
      switch (file.kind) {
        case LetterFileState::Missing:
          setCell(storeTable_, row, 2 * c + 1, QStringLiteral(u"缺少"));
          ++missing;
          break;
        case LetterFileState::Damaged:
          setCell(storeTable_, row, 2 * c + 1, QStringLiteral(u"已损坏"));
          ++damaged;
          break;
        case LetterFileState::Present: setCell(storeTable_, row, 2 * c + 1, sizeText(file.bytes)); break;
      }
      // Every file's bytes field is added to the category's total, whatever state the file is in.
      bytes += file.bytes;
    }
    setCell(storeTable_, kLetterFileCount, 2 * c, countText(c, kAllIndex));
    setCell(storeTable_, kLetterFileCount, 2 * c + 1, sizeText(bytes));
    const QString name = c == 0 ? QStringLiteral(u"商品词") : QStringLiteral(u"店铺词");
    if (!summary.folders[c]) faults << QStringLiteral(u"没有%1文件夹").arg(name);
    // Missing files are reported only when the folder exists, because an absent folder is already
    // reported on the line above.
    if (summary.folders[c] && missing > 0) faults << QStringLiteral(u"%1缺少 %2 个文件").arg(name).arg(missing);
    if (damaged > 0) faults << QStringLiteral(u"%1有 %2 个文件已损坏").arg(name).arg(damaged);
  }
  const QString folder = QString::fromStdString(context_.runDir);
  // With neither folder present, only the short not-found text is shown and the collected faults
  // are dropped.
  if (!summary.folders[0] && !summary.folders[1]) {
    storeText_->setText(QStringLiteral(u"找不到词库：%1 下没有“商品词”“店铺词”文件夹。可以在左边用关键词文件建立。").arg(folder));
    return;
  }
  QString text = QStringLiteral(u"词库位置：%1\n词库文件共 %2").arg(folder, sizeText(summary.totalBytes));
  if (!countsFile) faults << QStringLiteral(u"没有 词数.ini，词数不详");
  if (!faults.isEmpty()) text += QStringLiteral(u"；") + faults.join(QStringLiteral(u"，"));
  storeText_->setText(text);
}

}  // namespace kx::batch
