// The table of the 词根分析 page: word, number of keywords holding it and
// their share, most frequent first, over counts the page keeps.
#pragma once

#include <QAbstractTableModel>

#include "search/words/word_counter.h"

namespace kx::batch {

class WordCountModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { WordColumn, CountColumn, ShareColumn, ColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  // Shows counts; they must stay alive and unchanged until the next call.
  void setCounts(const WordCounts* counts);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  // Display: the word, the count, the share as "12.34%"; Qt::UserRole the
  // share as a fraction.
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The share of row's word among the keywords counted, 0..1.
  double share(int row) const;

 private:
  const WordCounts* counts_ = nullptr;
};

}  // namespace kx::batch
