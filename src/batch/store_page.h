// The 词库 page: builds a category of the store from keyword files (text in
// any common encoding, a column of a .csv or .xlsx), replacing it or adding
// the keywords it does not hold yet, on a thread of its own; shows what the
// build found and the store as it is. The form is built in store_form.cc,
// the store's view filled in store_view.cc.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "batch/batch_context.h"
#include "sheet/list_reader.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;

namespace kx::batch {

class StoreBuildRun;

class StorePage : public QWidget {
  Q_OBJECT

 public:
  explicit StorePage(const BatchContext& context, QWidget* parent = nullptr);
  ~StorePage() override;

  // Whether a build is going on.
  bool running() const;
  // Stops a build that is going on (the store stays as it was) and waits for it.
  void stopRun();
  // Whether another page's run keeps the store busy; a build does not start then.
  void setStoreBusy(std::function<bool()> busy) { storeBusy_ = std::move(busy); }

  // The commands of the page's buttons. addFile asks for a file, and for a
  // table's column; addSource adds one read as source says.
  void addFileCommand();
  void addSource(const QString& path, const ListSource& source);
  void removeFileCommand();
  void startCommand();
  void stopCommand();
  // Reads the store's folder again into the view.
  void showStore();

  // The files the next build reads.
  const std::vector<ListSource>& sources() const { return sources_; }

 Q_SIGNALS:
  // A build has ended (built, stopped or failed) and its report is shown.
  void buildEnded();

 private:
  void buildForm();
  void setRunning(bool running);
  void showProgress();
  void buildFinished();
  QString reportText() const;
  QString faultMessage() const;

  BatchContext context_;
  std::function<bool()> storeBusy_;
  std::vector<ListSource> sources_;
  std::unique_ptr<StoreBuildRun> run_;
  QElapsedTimer clock_;
  QTimer* progressTimer_;

  QListWidget* files_ = nullptr;
  QPushButton* addFile_ = nullptr;
  QPushButton* removeFile_ = nullptr;
  QComboBox* category_ = nullptr;
  QRadioButton* add_ = nullptr;
  QRadioButton* replace_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* stop_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* progressText_ = nullptr;
  QPlainTextEdit* report_ = nullptr;
  QTableWidget* storeTable_ = nullptr;
  QLabel* storeText_ = nullptr;
  QPushButton* refresh_ = nullptr;
};

}  // namespace kx::batch
