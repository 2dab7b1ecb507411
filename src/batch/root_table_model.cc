/*
 * Serves a mining result to Qt views: setRows takes parallel word and count lists and converts
 * each GBK word to a QString once. It keeps order_ as the row-to-word permutation, so sorting
 * never moves the underlying vectors. data() maps each row through order_ to a word index before
 * reading counts_ or texts_. It answers with right alignment, a 0..1 bar fraction against the
 * largest count, or the share of unionCount as text. sort() rearranges order_ and moves persistent
 * indexes so that selections follow their word.
 */
#include "batch/root_table_model.h"

#include <algorithm>
#include <numeric>

#include "app/gbk_qt.h"

namespace kx::batch {

RootTableModel::RootTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// words and counts must be the same length, since order_ is sized from words_ and data() reads
// counts_ at the same index.
void RootTableModel::setRows(std::vector<std::string> words, std::vector<std::int64_t> counts,
                             std::int64_t unionCount) {
  // The reset brackets the swap so that attached views drop every cached index before the vectors
  // change.
  beginResetModel();
  words_ = std::move(words);
  counts_ = std::move(counts);
  texts_.clear();
  for (const std::string& w : words_) texts_.push_back(app::gbkToQString(w));
  order_.resize(words_.size());
  // Resets to the identity, so row i shows word i in list order; three words give order_ {0,1,2}.
  std::iota(order_.begin(), order_.end(), 0);
  unionCount_ = unionCount;
  // largest_ is the bar's denominator; an empty list gives 0, and data() then returns 0.0 instead
  // of dividing by zero.
  largest_ = counts_.empty() ? 0 : *std::max_element(counts_.begin(), counts_.end());
  endResetModel();
}

void RootTableModel::clearRows() { setRows({}, {}, 0); }

// Example: count 37 and union 1200 give 3.0833…, shown as "3.08%"; a union of zero or less gives
// "0.00%" without dividing.
QString RootTableModel::shareText(std::int64_t count, std::int64_t unionCount) {
  if (unionCount <= 0) return QStringLiteral("0.00%");
  return QString::number(100.0 * static_cast<double>(count) / static_cast<double>(unionCount), 'f', 2) + u'%';
}

int RootTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int RootTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant RootTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return QVariant();
  // After a sort, the row no longer equals the word index, so every lookup goes through order_.
  const auto word = static_cast<std::size_t>(order_[static_cast<std::size_t>(index.row())]);
  const std::int64_t count = counts_[word];
  // Checked before the display switch so that alignment is answered for every column except the
  // word column.
  if (role == Qt::TextAlignmentRole && index.column() != WordColumn)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  // Only the bar column answers kBarRole; for example, count 30 against largest 120 gives 0.25.
  if (role == kBarRole && index.column() == BarColumn)
    return largest_ > 0 ? static_cast<double>(count) / static_cast<double>(largest_) : 0.0;
  if (role != Qt::DisplayRole) return QVariant();
  switch (index.column()) {
    case WordColumn: return texts_[word];
    case CountColumn: return QVariant::fromValue<qlonglong>(count);
    case ShareColumn: return shareText(count, unionCount_);
    default: return QVariant();
  }
}

QVariant RootTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers and other roles fall to the base class.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  switch (section) {
    case WordColumn: return QStringLiteral(u"词根");
    case CountColumn: return QStringLiteral(u"关键词数");
    case ShareColumn: return QStringLiteral(u"占合集");
    case BarColumn: return QStringLiteral(u"分布");
    default: return QVariant();
  }
}

void RootTableModel::sort(int column, Qt::SortOrder order) {
  Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Each persistent index's word is recorded before order_ changes, so that the word can be found
  // again afterwards.
  const QModelIndexList before = persistentIndexList();
  std::vector<int> words;
  for (const QModelIndex& i : before) words.push_back(order_[static_cast<std::size_t>(i.row())]);

  // Ties keep the list's order, so a sort is the same every time.
  std::sort(order_.begin(), order_.end());
  auto less = [&](int a, int b) {
    // Words compare locale-aware; every other column sorts by count, because share and bar both
    // derive from it.
    if (column == WordColumn) return texts_[static_cast<std::size_t>(a)].localeAwareCompare(texts_[static_cast<std::size_t>(b)]) < 0;
    return counts_[static_cast<std::size_t>(a)] < counts_[static_cast<std::size_t>(b)];
  };
  if (order == Qt::AscendingOrder) {
    std::stable_sort(order_.begin(), order_.end(), less);
  } else {
    // Swapping the arguments instead of reversing the result keeps equal keys in list order. For
    // example, counts 5, 9, 5 at words 0, 1, 2 sort descending to 1, 0, 2.
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return less(b, a); });
  }

  // rowOfWord inverts order_, mapping each word index to its new row.
  std::vector<int> rowOfWord(order_.size());
  for (std::size_t row = 0; row < order_.size(); ++row) rowOfWord[static_cast<std::size_t>(order_[row])] = static_cast<int>(row);
  QModelIndexList after;
  for (qsizetype i = 0; i < before.size(); ++i)
    after << index(rowOfWord[static_cast<std::size_t>(words[static_cast<std::size_t>(i)])], before[i].column());
  changePersistentIndexList(before, after);
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace kx::batch
