/*
 * Draws a one-column list straight from KeywordRowsModel, under a QHeaderView placed in the
 * viewport's top margin. All rows share one height, so the vertical scroll bar counts rows and
 * every row's place follows from topRow. Mouse and key events go through pickRow, which moves
 * current_, anchor_ and selection_ together, then scrolls and repaints. A model reset clears all
 * three.
 */
#include "app/result_list_view.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "app/keyword_rows_model.h"

namespace kx::app {

ResultListView::ResultListView(KeywordRowsModel& model, int columnWidth, QWidget* parent)
    : QAbstractScrollArea(parent), model_(model) {
  header_ = new QHeaderView(Qt::Horizontal, this);
  header_->setModel(&model_);
  header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header_->setStretchLastSection(false);
  header_->setSectionsClickable(false);
  header_->setDefaultSectionSize(columnWidth);  // also after a model reset
  header_->resizeSection(0, columnWidth);

  // Rows are clipped to the column, so nothing scrolls sideways.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);

  menu_ = new QMenu(this);
  connect(menu_->addAction(QStringLiteral(u"复制")), &QAction::triggered, this, &ResultListView::copySelection);

  auto rowsChanged = [this] {
    updateScrollRange();
    viewport()->update();
  };
  connect(&model_, &QAbstractItemModel::rowsInserted, this, rowsChanged);
  // After a reset, the stored row numbers no longer name the same keywords.
  connect(&model_, &QAbstractItemModel::modelReset, this, [this, rowsChanged] {
    selection_.clear();
    current_ = -1;
    anchor_ = -1;
    rowsChanged();
  });
  connect(header_, &QHeaderView::sectionResized, viewport(), [this] { viewport()->update(); });
}

// Font height plus two pixels of gap: a 16-pixel font gives 18-pixel rows.
int ResultListView::rowHeight() const { return fontMetrics().height() + 2; }

// Counts whole rows only, and at least one: 100 pixels of 18-pixel rows give 5.
int ResultListView::visibleRows() const { return std::max(1, viewport()->height() / rowHeight()); }

QRect ResultListView::rowRect(int row) const {
  return QRect(0, (row - topRow()) * rowHeight(), std::min(viewport()->width(), header_->sectionSize(0)), rowHeight());
}

int ResultListView::topRow() const { return verticalScrollBar()->value(); }

void ResultListView::updateScrollRange() {
  QScrollBar* bar = verticalScrollBar();
  bar->setPageStep(visibleRows());
  bar->setSingleStep(1);
  // With 1000 rows and 5 visible the range is 0 to 995, so the last page is full; an empty model
  // gives 0 to 0.
  bar->setRange(0, std::max(0, model_.rowCount() - visibleRows()));
}

// Scrolls only for rows off screen: with the top at 10 and 5 visible, row 17 becomes the bottom
// row and the top becomes 13.
void ResultListView::scrollToRow(int row) {
  if (row < 0 || row >= model_.rowCount()) return;
  if (row < topRow()) {
    verticalScrollBar()->setValue(row);
  } else if (row >= topRow() + visibleRows()) {
    verticalScrollBar()->setValue(row - visibleRows() + 1);
  }
}

void ResultListView::setCurrentRow(int row) { pickRow(row, Pick::Only); }

void ResultListView::pickRow(int row, Pick how) {
  const int rows = model_.rowCount();
  if (rows == 0) return;
  // Clamping lands Up at row 0, PageDown past the end and the first Down from -1 on a real row.
  current_ = std::clamp(row, 0, rows - 1);
  if (anchor_ < 0) anchor_ = current_;
  // Only and Toggle move the anchor to the row; Range and AddRange keep it, so repeated Shift
  // picks share one start.
  switch (how) {
    case Pick::Only:
      selection_.clear();
      selection_.add(current_, current_);
      anchor_ = current_;
      break;
    case Pick::Range:
      selection_.clear();
      selection_.add(anchor_, current_);
      break;
    case Pick::AddRange: selection_.add(anchor_, current_); break;
    case Pick::Toggle:
      selection_.toggle(current_);
      anchor_ = current_;
      break;
  }
  scrollToRow(current_);
  viewport()->update();
}

void ResultListView::copySelection() {
  // With nothing picked, the clipboard is left as it was.
  if (selection_.isEmpty()) return;
  QApplication::clipboard()->setText(model_.rowsText(selection_));
}

void ResultListView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
  const int first = topRow();
  // The extra row covers a partly shown last row.
  const int last = std::min(model_.rowCount(), first + visibleRows() + 1);
  for (int row = first; row < last; ++row) {
    const QRect cell = rowRect(row);
    const bool picked = selection_.contains(row);
    if (picked) {
      painter.fillRect(cell, palette().brush(group, QPalette::Highlight));
      painter.setPen(palette().color(group, QPalette::HighlightedText));
    } else {
      painter.setPen(palette().color(QPalette::Text));
    }
    painter.drawText(cell.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     model_.data(model_.index(row, 0)).toString());
    if (row == current_ && hasFocus()) {
      QStyleOptionFocusRect option;
      option.initFrom(this);
      option.rect = cell;
      option.backgroundColor = palette().color(group, picked ? QPalette::Highlight : QPalette::Base);
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
  }
}

// The header strip is reserved before the base class lays out the viewport; the scroll range then
// follows the new height.
void ResultListView::resizeEvent(QResizeEvent* event) {
  placeHeader();
  QAbstractScrollArea::resizeEvent(event);
  updateScrollRange();
}

void ResultListView::placeHeader() {
  const int headerHeight = header_->sizeHint().height();
  // Keeps rows from being drawn under the header.
  setViewportMargins(0, headerHeight, 0, 0);
  const QRect inner = contentsRect();
  header_->setGeometry(inner.x(), inner.y(), inner.width(), headerHeight);
}

void ResultListView::mousePressEvent(QMouseEvent* event) {
  // With top row 40, 18-pixel rows and y 37, the row is 42; a click below the last row picks
  // nothing.
  const int row = topRow() + static_cast<int>(event->position().y()) / rowHeight();
  if (row >= model_.rowCount()) return;
  const Qt::KeyboardModifiers keys = event->modifiers();
  if (event->button() == Qt::RightButton) {
    // The menu acts on the picked rows; a click outside them picks anew.
    if (!selection_.contains(row)) pickRow(row, Pick::Only);
  } else if (event->button() == Qt::LeftButton) {
    // Shift picks from the anchor, adding to the pick with Ctrl; Ctrl alone toggles the row; other
    // buttons pick nothing.
    if (keys & Qt::ShiftModifier) {
      pickRow(row, keys & Qt::ControlModifier ? Pick::AddRange : Pick::Range);
    } else {
      pickRow(row, keys & Qt::ControlModifier ? Pick::Toggle : Pick::Only);
    }
  }
}

void ResultListView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copySelection();
    return;
  }
  // Picks every row but leaves the current row and the anchor where they were.
  if (event->matches(QKeySequence::SelectAll)) {
    if (model_.rowCount() > 0) {
      selection_.clear();
      selection_.add(0, model_.rowCount() - 1);
      viewport()->update();
    }
    return;
  }
  const int page = visibleRows();
  const Pick how = event->modifiers() & Qt::ShiftModifier ? Pick::Range : Pick::Only;
  switch (event->key()) {
    case Qt::Key_Up: pickRow(current_ - 1, how); break;
    case Qt::Key_Down: pickRow(current_ + 1, how); break;
    case Qt::Key_PageUp: pickRow(current_ - page, how); break;
    case Qt::Key_PageDown: pickRow(current_ + page, how); break;
    case Qt::Key_Home: pickRow(0, how); break;
    // On an empty model pickRow returns at once.
    case Qt::Key_End: pickRow(model_.rowCount() - 1, how); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
}

void ResultListView::contextMenuEvent(QContextMenuEvent* event) {
  // The copy entry is the menu's first action and is greyed out while nothing is picked.
  menu_->actions().constFirst()->setEnabled(!selection_.isEmpty());
  menu_->exec(event->globalPos());
}

// paintEvent draws everything from topRow, so the whole viewport is repainted rather than shifted.
void ResultListView::scrollContentsBy(int, int) { viewport()->update(); }

}  // namespace kx::app
