/*
 * Paints the normal item, then a bar across the cell, inset by 3 and 4 pixels, as long as
 * kBarRole's fraction.
 */
#include "batch/count_bar_delegate.h"

#include <QPainter>

#include "batch/root_table_model.h"

namespace kx::batch {

void CountBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);  // the ground and the selection
  const double fraction = index.data(RootTableModel::kBarRole).toDouble();
  const QRect room = option.rect.adjusted(3, 4, -3, -4);
  // Rounded: 0.5 of a 95-pixel room gives 48; a zero fraction draws nothing.
  const int width = static_cast<int>(fraction * room.width() + 0.5);
  if (width <= 0) return;
  painter->save();
  QColor colour = option.palette.color(QPalette::Highlight);
  // On a selected row the bar takes the highlighted-text colour so it shows against the highlight.
  if (option.state & QStyle::State_Selected) colour = option.palette.color(QPalette::HighlightedText);
  colour.setAlpha(170);
  painter->fillRect(QRect(room.left(), room.top(), width, room.height()), colour);
  painter->restore();
}

}  // namespace kx::batch
