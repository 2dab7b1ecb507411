// The chart of the 词根分析 page: a horizontal bar for each of the most
// frequent words, as long as its count against the first's, painted.
#pragma once

#include <QWidget>

#include "search/words/word_counter.h"

namespace kx::batch {

class WordBarChart : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kBars = 30;

  explicit WordBarChart(QWidget* parent = nullptr);

  // Shows the first kBars words of counts (none for null); counts must stay
  // alive and unchanged until the next call.
  void setCounts(const WordCounts* counts);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const WordCounts* counts_ = nullptr;
};

}  // namespace kx::batch
