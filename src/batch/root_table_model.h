// The result table of a mining run: one row per root word with its keyword
// count, its share of the union and a bar for the count; sortable by each
// column.
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <string>
#include <vector>

namespace kx::batch {

class RootTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { WordColumn, CountColumn, ShareColumn, BarColumn, ColumnCount };
  // The bar column's data under this role is the count over the largest count, 0..1.
  static constexpr int kBarRole = Qt::UserRole + 1;

  explicit RootTableModel(QObject* parent = nullptr);

  // Shows words (GBK) with their counts, in list order, against union keywords in all.
  void setRows(std::vector<std::string> words, std::vector<std::int64_t> counts, std::int64_t unionCount);
  void clearRows();

  // The word index (into the list given to setRows) shown at row.
  int wordAt(int row) const { return order_[static_cast<std::size_t>(row)]; }
  const std::vector<std::string>& words() const { return words_; }
  const std::vector<std::int64_t>& counts() const { return counts_; }
  std::int64_t unionCount() const { return unionCount_; }

  // The share of the union as the table shows it: "12.34%".
  static QString shareText(std::int64_t count, std::int64_t unionCount);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 private:
  std::vector<std::string> words_;
  std::vector<std::int64_t> counts_;
  std::vector<QString> texts_;  // the words as shown
  std::vector<int> order_;      // word index per row
  std::int64_t unionCount_ = 0;
  std::int64_t largest_ = 0;
};

}  // namespace kx::batch
