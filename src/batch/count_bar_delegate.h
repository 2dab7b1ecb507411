// Paints the bar column of the result table: a bar as long as the row's count
// against the largest (RootTableModel::kBarRole).
#pragma once

#include <QStyledItemDelegate>

namespace kx::batch {

class CountBarDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace kx::batch
