/*
 * Base model that turns rows of GBK bytes from a subclass into Qt text lazily. data() converts one
 * row when a view asks for it, and rowsText joins the selected rows for copying. A subclass
 * supplies rowBytes and rowCount, and may override bytesOfRows with a cheaper bound. The column
 * title is the only state kept here.
 */
#include "app/keyword_rows_model.h"

#include <QStringView>
#include <algorithm>
#include <string>

#include "app/gbk_qt.h"
#include "text/gbk_codec.h"

namespace kx::app {

KeywordRowsModel::KeywordRowsModel(QObject* parent)
    : QAbstractListModel(parent), title_(QStringLiteral(u"关键词")) {}

void KeywordRowsModel::setTitle(const QString& title) {
  if (title == title_) return;
  title_ = title;
  // Views repaint the header only when they are told to. Section 0 is the only column.
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);
}

qsizetype KeywordRowsModel::bytesOfRows(int first, int last) const {
  qsizetype bytes = 0;
  // This default visits every row in turn, so it costs time in proportion to the range; subclasses
  // with contiguous storage can answer in constant time.
  for (int row = first; row <= last; ++row) bytes += static_cast<qsizetype>(rowBytes(row).size());
  return bytes;
}

QString KeywordRowsModel::rowsText(const RowSelection& selection) const {
  // A GBK byte never makes more than one UTF-16 unit, so one allocation of
  // bytes plus line breaks holds the text.
  const int rows = rowCount();
  qsizetype bound = 0;
  for (const RowSelection::Range& range : selection.ranges()) {
    // The ranges come in list order, so once one starts past the visible rows, none after it can
    // add anything. Each row adds one unit for its line break, one more than the text needs: rows
    // 2..4 add their bytes plus 3.
    if (range.first >= rows) break;
    const int last = std::min(range.last, rows - 1);
    bound += bytesOfRows(range.first, last) + (last - range.first + 1);
  }
  QString text;
  text.reserve(bound);
  std::u16string line;
  bool firstLine = true;
  for (const RowSelection::Range& range : selection.ranges()) {
    // This loop has no break. A range that starts past the visible rows gets last < first, so its
    // loop body never runs.
    const int last = std::min(range.last, rows - 1);
    for (int row = range.first; row <= last; ++row) {
      line.clear();
      kx::appendGbkAsUtf16(rowBytes(row), line);
      if (!firstLine) text += u'\n';
      firstLine = false;
      text += QStringView(line);
    }
  }
  return text;
}

QVariant KeywordRowsModel::data(const QModelIndex& index, int role) const {
  // Rows already in the store but beyond rowCount() get no data until they are published.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return QVariant();
  return gbkToQString(rowBytes(index.row()));
}

QVariant KeywordRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section != 0) return QVariant();
  return title_;
}

}  // namespace kx::app
