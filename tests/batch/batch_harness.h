// A batch tool window over a small packed store in a temporary folder, with
// fake message and dialog services, for QTest cases on the offscreen platform.
#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "app/services.h"
#include "batch/batch_window.h"
#include "batch/batch_settings.h"
#include "batch/file_dialogs.h"
#include "config/config_store.h"
#include "support/test_util.h"

namespace kx::batch::test {

class FakeMessages : public app::MessageService {
 public:
  void information(QWidget*, const QString&, const QString& text) override { shown << text; }
  void warning(QWidget*, const QString&, const QString& text) override { shown << QStringLiteral("!") + text; }
  QStringList shown;  // warnings start with "!"
};

// Answers every dialog from one queue; an empty answer is a cancel.
class FakeDialogs : public FileDialogs {
 public:
  QString askSaveFile(QWidget*, const QString&, const QString&, const QString&) override { return next(); }
  QString askOpenFile(QWidget*, const QString&, const QString&) override { return next(); }
  QString askFolder(QWidget*, const QString&) override { return next(); }
  std::optional<ColumnPick> askColumn(QWidget*, const QString&, const TablePreview& preview,
                                      const std::function<std::optional<TablePreview>(const std::string&)>&) override {
    shownSheets = preview.sheets;
    return column;
  }
  QStringList answers;
  std::optional<ColumnPick> column;  // nullopt: cancel
  std::vector<std::string> shownSheets;

 private:
  QString next() { return answers.isEmpty() ? QString() : answers.takeFirst(); }
};

class Harness {
 public:
  // Packs the product words (UTF-8, one a line) with kestrix-cli into a fresh
  // folder and opens a window over it.
  explicit Harness(const std::string& productWords);
  ~Harness();
  // Closes the window and its settings, and opens both anew.
  void restart();

  BatchWindow& window() { return *window_; }
  template <typename W>
  W* find(const char* formName) const {
    return window_->findChild<W*>(QString::fromUtf8(formName));
  }
  QPushButton* button(const char* formName) const { return find<QPushButton>(formName); }
  void setText(const char* box, const QString& text) { find<QPlainTextEdit>(box)->setPlainText(text); }
  // Clicks 开始 and waits for the run to end (fails the test after 20 s).
  void run();

  std::string data() const { return dir_.file("data"); }
  std::string path(std::string_view name) const { return dir_.file(name); }
  QString qpath(std::string_view name) const { return QString::fromStdString(dir_.file(name)); }

  FakeMessages messages;
  FakeDialogs dialogs;

 private:
  kx::test::TempDir dir_;
  std::unique_ptr<ConfigStore> store_;
  std::unique_ptr<BatchSettings> settings_;
  std::unique_ptr<BatchWindow> window_;
};

// Runs kestrix-cli with args (shell words) and returns its standard output.
std::string cli(const std::string& args);

}  // namespace kx::batch::test
