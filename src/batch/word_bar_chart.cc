/*
 * Paints one horizontal bar for each of up to kBars leading words of a WordCounts it only points
 * at. Each bar's length is the word's count divided by the first word's count, so the first word
 * fills the whole bar space. Each row has a right-aligned label column sized to the widest label,
 * then the bar, then the count.
 */
#include "batch/word_bar_chart.h"

#include <QPainter>
#include <algorithm>

#include "app/gbk_qt.h"

namespace kx::batch {
namespace {

constexpr int kRowHeight = 20;
constexpr int kMargin = 8;

}  // namespace

WordBarChart::WordBarChart(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

void WordBarChart::setCounts(const WordCounts* counts) {
  counts_ = counts;
  // updateGeometry lets layouts re-read the size hint, and update schedules a repaint with the new
  // counts.
  updateGeometry();
  update();
}

// The height fits kBars rows plus margins: 2*8 + 30*20 = 616.
QSize WordBarChart::sizeHint() const { return {420, 2 * kMargin + kBars * kRowHeight}; }

void WordBarChart::paintEvent(QPaintEvent*) {
  // Returning on null or empty counts also keeps words[0] and the division by bars below valid.
  if (!counts_ || counts_->words.empty()) return;
  QPainter p(this);
  const int bars = std::min<int>(kBars, static_cast<int>(counts_->words.size()));
  const QFontMetrics metrics = fontMetrics();
  // The label column is as wide as the widest of the words shown.
  int labelWidth = 0;
  for (int i = 0; i < bars; ++i)
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(app::gbkToQString(counts_->words[i].word)));
  // The count column is sized from the first word's count.
  const int countWidth = metrics.horizontalAdvance(QString::number(counts_->words[0].keywords)) + kMargin;
  const int barLeft = kMargin + labelWidth + kMargin;
  // The bar space is clamped to at least 1 pixel so a narrow widget still draws.
  const int barSpace = std::max(1, width() - barLeft - countWidth - kMargin);
  // A row gets its share of the height, capped at 40 but never below the text height + 2. For
  // example, a height of 416 with 30 bars gives 13, which becomes 18 with a font 16 pixels high.
  const int rowHeight = std::max(metrics.height() + 2, std::min(kRowHeight * 2, (height() - 2 * kMargin) / bars));
  const double most = static_cast<double>(counts_->words[0].keywords);
  const QColor bar = palette().color(QPalette::Highlight);
  for (int i = 0; i < bars; ++i) {
    const WordCount& w = counts_->words[i];
    const int top = kMargin + i * rowHeight;
    const QRect label(kMargin, top, labelWidth, rowHeight);
    p.setPen(palette().color(QPalette::Text));
    p.drawText(label, Qt::AlignRight | Qt::AlignVCenter, app::gbkToQString(w.word));
    // The length is proportional and at least 1 pixel. For example, with barSpace 300, a count of
    // 50 and most 200, the bar is 75 pixels.
    const int length = std::max(1, static_cast<int>(barSpace * (static_cast<double>(w.keywords) / most)));
    // The bar is inset 3 pixels top and bottom so neighbouring bars stay apart.
    p.fillRect(QRect(barLeft, top + 3, length, rowHeight - 6), bar);
    p.drawText(QRect(barLeft + length + 4, top, countWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QString::number(w.keywords));
  }
}

}  // namespace kx::batch
