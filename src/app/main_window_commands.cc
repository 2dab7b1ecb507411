// The main window's three long commands (list search, search into a file,
// list export) and the progress the running one shows.
#include "app/main_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include "app/command_captions.h"
#include "app/gbk_qt.h"
#include "app/keyword_list_model.h"
#include "app/result_list_view.h"
#include "platform/error_reason.h"
#include "search/run/file_sink.h"
#include "search/run/keyword_list.h"
#include "search/store/keyword_store.h"

namespace kx::app {

// While a command runs, its button shows the running caption, so any text other than idleCaption
// counts as running, 停止中.. included. Another click while stopping only sets the flag again.
bool MainWindow::stopIfRunning(QPushButton* button, const QString& idleCaption) {
  if (button->text() == idleCaption) return false;
  button->setText(kStopping);
  state_.stopRequested = true;
  return true;
}

void MainWindow::beginCommand(QPushButton* running, const QString& runningCaption) {
  running->setText(runningCaption);
  state_.stopRequested = false;
  // Only the running command's button stays enabled. It then serves as that command's stop button,
  // and no second command can start.
  for (QPushButton* b : {searchButton_, exportListButton_, searchExportButton_}) {
    if (b != running) b->setEnabled(false);
  }
  commandRunning_ = true;
  commandPump_.restart();
}

void MainWindow::endCommand(QPushButton* running, const QString& idleCaption) {
  for (QPushButton* b : {searchButton_, exportListButton_, searchExportButton_}) b->setEnabled(true);
  running->setText(idleCaption);
  commandRunning_ = false;
  // Calls closeEvent again, which now finds no command running and closes the window.
  if (closeAfterCommand_) close();
}

void MainWindow::startListSearch() {
  if (stopIfRunning(searchButton_, kSearchIdle)) return;
  beginCommand(searchButton_, kSearchRunning);
  ListSink sink(model_->keywords());
  const SearchOutcome outcome = runWindowSearch(sink);
  // Publishes the rows added since the last progress refresh before the final title is set.
  model_->showNewRows();
  model_->setTitle(QStringLiteral(u"关键词(已查询到") + QString::number(state_.matchCount) + QStringLiteral(u"个)"));
  endCommand(searchButton_, kSearchIdle);
  QApplication::beep();
  const QString lacking = incompleteNote(outcome);
  // No message while the window is closing, since it is about to go.
  if (!lacking.isEmpty() && !closeAfterCommand_) inform(QStringLiteral(u"查询结果不完整。") + lacking);
}

void MainWindow::startSearchExport() {
  runExport(searchExportButton_, kSearchExportRunning, kSearchExportIdle, QStringLiteral(u"查找并导出完毕："),
            [this](FileSink& sink) { return incompleteNote(runWindowSearch(sink)); });
}

void MainWindow::exportList() {
  runExport(exportListButton_, kExportListRunning, kExportListIdle, QStringLiteral(u"导出完毕："), [this](FileSink& sink) {
    const KeywordList& rows = model_->keywords();
    const std::size_t n = rows.size();
    // The stop flag is checked before each row. processPendingMessages lets stop clicks in and
    // turns a failed write into a stop.
    for (std::size_t i = 0; i < n && !state_.stopRequested; ++i) {
      sink.add(rows.at(i));
      processPendingMessages();
    }
    return QString();
  });
}

void MainWindow::runExport(QPushButton* button, const QString& runningCaption, const QString& idleCaption,
                           const QString& done, const std::function<QString(FileSink&)>& fill) {
  if (stopIfRunning(button, idleCaption)) return;
  beginCommand(button, runningCaption);
  const QString path = services_.saveFile.askSavePath(this);
  // An empty path means the dialog was cancelled. A close that arrived during the dialog skips the
  // export entirely.
  if (!path.isEmpty() && !closeAfterCommand_) {
    FileSink sink;
    if (openExport(sink, path)) {
      // Points at a stack object only while fill runs, so processPendingMessages can see write
      // failures. It is cleared before sink goes out of scope.
      activeExport_ = &sink;
      const QString lacking = fill(sink);
      activeExport_ = nullptr;
      finishExport(sink, path, done, lacking);
    }
  }
  endCommand(button, idleCaption);
}

bool MainWindow::openExport(FileSink& sink, const QString& path) {
  // A search reads the letter files of either category (the selector may
  // change mid-run): an export over one would destroy what it reads.
  if (isLetterFile(runDir_, filePathBytes(path))) {
    inform(QStringLiteral(u"不能导出到关键词文件：") + QDir::toNativeSeparators(path) + QStringLiteral(u"\n请另选一个文件。"));
    return false;
  }
  if (sink.open(filePathBytes(path))) return true;
  inform(QStringLiteral(u"无法创建导出文件：") + QDir::toNativeSeparators(path) + QStringLiteral(u"\n原因：") +
         QString::fromStdString(errorReason(sink.errorNumber())));
  return false;
}

void MainWindow::finishExport(FileSink& sink, const QString& path, const QString& done, const QString& lacking) {
  // A failing close() takes precedence over the lacking note. The message then gives the error
  // reason and how many keywords were written.
  if (sink.close()) {
    // A window closed during the export has gone; the file is complete as far
    // as the run went, and there is nobody left to tell.
    if (closeAfterCommand_) return;
    const QString shown = QDir::toNativeSeparators(path);
    inform(lacking.isEmpty() ? done + shown : QStringLiteral(u"导出的文件不完整：") + shown + QStringLiteral(u"\n") + lacking);
    return;
  }
  inform(QStringLiteral(u"导出失败：") + QDir::toNativeSeparators(path) + QStringLiteral(u"\n原因：") +
         QString::fromStdString(errorReason(sink.errorNumber())) + QStringLiteral(u"\n已写入 ") +
         QString::number(sink.written()) + QStringLiteral(u" 个关键词。"));
}

// --- The running search -----------------------------------------------------

SearchOutcome MainWindow::runWindowSearch(ResultSink& sink) {
  model_->clearRows();
  state_.matchCount = 0;
  state_.progressLetter = 0;
  // The timer ticks once a second while runSearch holds the thread, through the events that pump
  // lets in.
  progressTimer_->start(1000);
  const SearchOutcome outcome = runSearch(store_, searchRequest(), &matcher_, sink, this);
  progressTimer_->stop();
  // The final count comes from the outcome, not the last pump, so matches after the last progress
  // call are included.
  state_.matchCount = static_cast<std::int32_t>(outcome.matches);
  refreshProgress();
  return outcome;
}

QString MainWindow::incompleteNote(const SearchOutcome& outcome) const {
  QString note;
  for (const LetterFileId& file : outcome.unread) {
    note += QStringLiteral(u"\n读取关键词文件 ") + QDir::toNativeSeparators(QString::fromUtf8(letterFilePath(runDir_, file.category, file.letter))) +
            QStringLiteral(u" 时出错，此处之后的关键词没有查到。");
  }
  return note;
}

bool MainWindow::pump(const SearchProgress& progress) {
  state_.matchCount = static_cast<std::int32_t>(progress.matches);
  state_.progressLetter = progress.letter;
  processPendingMessages();
  // Returning false tells runSearch to stop.
  return !state_.stopRequested;
}

// The selector is read afresh at each call, so changing it mid-run switches the letter files the
// search reads.
KeywordCategory MainWindow::nextCategory(KeywordCategory) { return selectedCategory(); }

void MainWindow::processPendingMessages() {
  // A failed export write stops the run: what follows could not be kept.
  if (activeExport_ != nullptr && activeExport_->failed()) state_.stopRequested = true;
  commandPump_.pump();
}

void MainWindow::refreshProgress() {
  // The search button's caption tells which command runs. A list search shows new rows and the
  // letter being read; a search export shows only its count on its own button.
  if (searchButton_->text() != kSearchIdle) {
    model_->showNewRows();
    // Scrolls to the newest row. With 0 matches the row is -1.
    list_->scrollToRow(state_.matchCount - 1);
    model_->setTitle(QStringLiteral(u"正在查询 ") + QString::fromStdString(letterIndexName(state_.progressLetter)) +
                     QStringLiteral(u" 索引下的关键词..") + QString::number(state_.matchCount));
  } else {
    searchExportButton_->setText(QStringLiteral(u"已导出..") + QString::number(state_.matchCount));
  }
}


}  // namespace kx::app
