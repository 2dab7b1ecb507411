/*
 * Shows a WordCounts it does not own as a flat three-column table, one row per word in the counts'
 * order. share divides a word's keyword count by the total keyword count, and the share column
 * displays it as a percentage or returns it raw under Qt::UserRole.
 */
#include "batch/word_count_model.h"

#include "app/gbk_qt.h"

namespace kx::batch {

void WordCountModel::setCounts(const WordCounts* counts) {
  // The reset brackets the pointer change, so attached views drop cached rows before they read the
  // new counts.
  beginResetModel();
  counts_ = counts;
  endResetModel();
}

int WordCountModel::rowCount(const QModelIndex& parent) const {
  // The table has no child rows, and null counts give no rows at all.
  return parent.isValid() || !counts_ ? 0 : static_cast<int>(counts_->words.size());
}

int WordCountModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

double WordCountModel::share(int row) const {
  // The caller must have set non-null counts and pass a row in range. A zero total gives 0; 37 of
  // 200 keywords gives 0.185.
  return counts_->keywords == 0 ? 0
                                : static_cast<double>(counts_->words[row].keywords) /
                                      static_cast<double>(counts_->keywords);
}

QVariant WordCountModel::data(const QModelIndex& index, int role) const {
  // rowCount() is 0 when counts_ is null, so this also protects the dereference below.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const WordCount& w = counts_->words[index.row()];
  if (role == Qt::UserRole && index.column() == ShareColumn) return share(index.row());
  if (role == Qt::TextAlignmentRole && index.column() != WordColumn)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case WordColumn:
      return app::gbkToQString(w.word);
    case CountColumn:
      return QVariant::fromValue<qlonglong>(w.keywords);
    default:
      // For the share column, 0.185 becomes "18.50%".
      return QString::number(100 * share(index.row()), 'f', 2) + QLatin1Char('%');
  }
}

QVariant WordCountModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers and other roles fall back to the base class.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
    case WordColumn:
      return QStringLiteral(u"词");
    case CountColumn:
      return QStringLiteral(u"关键词数");
    default:
      return QStringLiteral(u"占比");
  }
}

}  // namespace kx::batch
