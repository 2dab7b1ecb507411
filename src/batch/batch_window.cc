#include "batch/batch_window.h"

#include <QCloseEvent>
#include <QScreen>
#include <algorithm>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/fonts.h"
#include "app/icons.h"
#include "batch/mining_page.h"
#include "batch/store_page.h"
#include "batch/word_analysis_page.h"

namespace kx::batch {

BatchWindow::BatchWindow(const BatchContext& context, QWidget* parent) : QWidget(parent), context_(context) {
  setWindowTitle(QStringLiteral(u"Kestrix 批量工具 v1.13 - 批量挖词、词库管理"));
  setWindowIcon(app::programIcon());
  setFont(app::songFont(12));
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral(u"页"));
  pages_->setDocumentMode(true);
  mining_ = new MiningPage(context);
  pages_->addTab(mining_, QStringLiteral(u"批量挖词"));
  // The words of what each mining run found, without the root words themselves.
  words_ = new WordAnalysisPage(context);
  pages_->addTab(words_, QStringLiteral(u"词根分析"));
  connect(mining_, &MiningPage::runEnded, words_, [this] { words_->analyse(mining_->foundResult(), mining_->plainRoots()); });
  // Or of the keywords the mining page lists, on the user's word.
  connect(mining_, &MiningPage::analysisAsked, words_, [this] {
    words_->analyse(mining_->listedKeywords(), mining_->listedRoots());
    pages_->setCurrentWidget(words_);
  });
  // Building a category of the store; each mining run opens the store anew, so it sees what was built.
  store_ = new StorePage(context);
  store_->setStoreBusy([this] { return mining_->running(); });
  mining_->setStoreBusy([this] { return store_->running(); });
  pages_->addTab(store_, QStringLiteral(u"词库"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(pages_);
  // As large as is comfortable, never larger than the screen (at 150% a
  // 1366 x 768 screen has room for 910 x 512 of the window's units).
  const QRect room = screen()->availableGeometry();
  resize(std::min(1100, room.width() * 95 / 100), std::min(680, room.height() * 92 / 100));
  restoreGeometry(QByteArray::fromBase64(context.settings.text("窗口").toLatin1()));
  context.dialogs.lastFolder = context.settings.text("文件夹");
}

void BatchWindow::closeEvent(QCloseEvent* event) {
  mining_->stopRun();
  store_->stopRun();
  context_.settings.setText("窗口", QString::fromLatin1(saveGeometry().toBase64()));
  context_.settings.setText("文件夹", context_.dialogs.lastFolder);
  event->accept();
}

}  // namespace kx::batch
