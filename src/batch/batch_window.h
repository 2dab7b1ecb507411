// The batch tool's window: its pages side by side as tabs. Closing it during a
// run or a build stops it first (a stopped build leaves the store as it was).
#pragma once

#include <QWidget>

#include "batch/batch_context.h"

class QTabWidget;

namespace kx::batch {

class MiningPage;
class StorePage;
class WordAnalysisPage;

class BatchWindow : public QWidget {
  Q_OBJECT

 public:
  explicit BatchWindow(const BatchContext& context, QWidget* parent = nullptr);

  MiningPage& miningPage() { return *mining_; }
  WordAnalysisPage& wordPage() { return *words_; }
  StorePage& storePage() { return *store_; }
  QTabWidget& pages() { return *pages_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  BatchContext context_;
  QTabWidget* pages_;
  MiningPage* mining_;
  WordAnalysisPage* words_;
  StorePage* store_;
};

}  // namespace kx::batch
