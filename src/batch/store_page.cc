/*
 * Drives store builds from the page: the user collects ListSources, and table files also get a
 * chosen sheet and column. startCommand hands a copy of them, with the chosen category and mode,
 * to a new StoreBuildRun, and a 100 ms timer polls its progress until finished arrives.
 * buildFinished writes the report, restores the controls and refreshes the store view. sources_
 * and the list widget's rows are kept index-aligned, and the report names files by the run's list
 * index through them. The category and the mode are kept in the settings between sessions.
 */
#include "batch/store_page.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTimer>
#include <algorithm>

#include "app/gbk_qt.h"
#include "batch/fault_text.h"
#include "batch/store_build_run.h"

namespace kx::batch {
namespace {

// The English locale gives comma grouping whatever the system locale is; for example, 1234567
// becomes "1,234,567".
QString number(std::int64_t n) { return QLocale(QLocale::English).toString(static_cast<qlonglong>(n)); }

QString nameOf(const ListSource& source) { return QFileInfo(QString::fromStdString(source.path)).fileName(); }

// "第 3、7 行" for up to 50 line numbers, "等 N 行" after them.
QString lineNumbers(const std::vector<SkippedLine>& lines) {
  constexpr std::size_t kShown = 50;
  QStringList shown;
  // With 60 lines, the first 50 numbers are listed and the text then gives the total of 60, not
  // the 10 that were left out.
  for (std::size_t i = 0; i < lines.size() && i < kShown; ++i) shown << QString::number(lines[i].line);
  QString text = QStringLiteral(u"第 %1 行").arg(shown.join(u'、'));
  if (lines.size() > kShown) text += QStringLiteral(u"等 %1 行").arg(lines.size());
  return text;
}

}  // namespace

StorePage::StorePage(const BatchContext& context, QWidget* parent)
    : QWidget(parent), context_(context), progressTimer_(new QTimer(this)) {
  progressTimer_->setInterval(100);
  buildForm();
  const int category = context_.settings.number("词库类别", 0);
  // The saved index is checked against the combo's item count, so an out-of-range value leaves the
  // first category selected.
  if (category >= 0 && category < category_->count()) category_->setCurrentIndex(category);
  // Only the value 1 selects replace; any other value leaves add checked.
  replace_->setChecked(context_.settings.number("建库方式", 0) == 1);
  // Connected after the saved values are restored, so restoring them does not write them back.
  connect(category_, &QComboBox::currentIndexChanged, this, [this](int i) { context_.settings.setNumber("词库类别", i); });
  connect(replace_, &QRadioButton::toggled, this, [this](bool on) { context_.settings.setNumber("建库方式", on ? 1 : 0); });
  // Enables the inputs and disables Stop before any build exists.
  setRunning(false);
  showStore();
}

StorePage::~StorePage() { stopRun(); }

bool StorePage::running() const { return run_ && run_->running(); }

void StorePage::stopRun() {
  // Does nothing when no build is going, so a finished run stays in run_ and its outcome remains
  // readable.
  if (!running()) return;
  // Destroying the run makes its destructor stop the build and wait for its thread, so this call
  // blocks until the build ends.
  run_.reset();
  progressTimer_->stop();
  setRunning(false);
}

void StorePage::setRunning(bool on) {
  start_->setEnabled(!on);
  stop_->setEnabled(on);
  // Every input is locked while a build runs, so sources_, the category and the mode cannot change
  // under the run or under its report.
  for (QWidget* w : std::initializer_list<QWidget*>{files_, addFile_, removeFile_, category_, add_, replace_, refresh_})
    w->setEnabled(!on);
}

void StorePage::addFileCommand() {
  const QString path = context_.dialogs.askOpenFile(this, QStringLiteral(u"添加关键词文件"),
                                                    QStringLiteral(u"关键词文件 (*.txt *.csv *.xlsx);;全部文件 (*)"));
  if (path.isEmpty()) return;
  if (!QFileInfo(path).isFile()) {
    context_.messages.warning(this, boxTitle(), QStringLiteral(u"找不到文件：%1").arg(path));
    return;
  }
  ListSource source;
  source.path = app::filePathBytes(path);
  // Non-text files need a sheet and column chosen. A cancelled choice returns quietly, and only a
  // reported error raises a warning.
  if (listFormatOf(source.path) != ListFormat::Text) {
    std::string error;
    const auto pick = askTableColumn(context_.dialogs, this, QFileInfo(path).fileName(), source, &error);
    if (!pick) {
      if (!error.empty())
        context_.messages.warning(this, boxTitle(),
                                  QStringLiteral(u"无法读入 %1：\n%2").arg(path, QString::fromStdString(error)));
      return;
    }
    source.sheet = pick->sheet;
    // The column is kept as decimal text.
    source.column = std::to_string(pick->column);
  }
  addSource(path, source);
}

void StorePage::addSource(const QString& path, const ListSource& source) {
  sources_.push_back(source);
  QString text = QFileInfo(path).fileName();
  if (!source.column.empty()) {
    // The list label gains the column and, if there is one, the sheet, such as "a.xlsx（Sheet1，第 2
    // 列）".
    text += source.sheet.empty() ? QStringLiteral(u"（第 %1 列）").arg(QString::fromStdString(source.column))
                                 : QStringLiteral(u"（%1，第 %2 列）")
                                       .arg(QString::fromStdString(source.sheet), QString::fromStdString(source.column));
  }
  auto* item = new QListWidgetItem(text, files_);
  item->setToolTip(path);
}

void StorePage::removeFileCommand() {
  std::vector<int> rows;
  for (const QListWidgetItem* item : files_->selectedItems()) rows.push_back(files_->row(item));
  // Rows are deleted from the highest down, so an erase never shifts a row still to be deleted;
  // for rows 1 and 3, row 3 goes first. The widget and sources_ lose the same row, which keeps
  // them aligned.
  std::sort(rows.rbegin(), rows.rend());
  for (int row : rows) {
    delete files_->takeItem(row);
    sources_.erase(sources_.begin() + row);
  }
}

void StorePage::startCommand() {
  if (running()) return;
  // A build is refused while another page's run is using the store.
  if (storeBusy_ && storeBusy_()) {
    context_.messages.warning(this, boxTitle(), QStringLiteral(u"批量挖词正在查询词库，请等它结束或停止后再建库。"));
    return;
  }
  if (sources_.empty()) {
    context_.messages.warning(this, boxTitle(), QStringLiteral(u"请先添加关键词文件。"));
    return;
  }
  // The cast takes the combo's item order to be the KeywordCategory values, 商品词 as 0 and 店铺词 as 1.
  run_ = std::make_unique<StoreBuildRun>(context_.runDir, static_cast<KeywordCategory>(category_->currentIndex()),
                                         replace_->isChecked() ? BuildMode::Replace : BuildMode::Add, sources_);
  // Connected before start() so that finished cannot be missed.
  connect(run_.get(), &StoreBuildRun::finished, this, &StorePage::buildFinished);
  report_->clear();
  clock_.start();
  progress_->setValue(0);
  run_->start();
  setRunning(true);
  // Shows the progress at once instead of waiting for the first 100 ms tick.
  showProgress();
  progressTimer_->start();
}

void StorePage::stopCommand() {
  // Only asks the run to stop; the controls come back in buildFinished when the thread has ended.
  if (running()) run_->stop();
}

void StorePage::showProgress() {
  if (!run_) return;
  progress_->setValue(run_->progress());
  // Elapsed milliseconds are shown as seconds with one decimal; 12345 becomes "12.3".
  progressText_->setText(QStringLiteral(u"已读 %1 个关键词，用时 %2 秒")
                             .arg(number(run_->keywordsRead()))
                             .arg(static_cast<double>(clock_.elapsed()) / 1000.0, 0, 'f', 1));
}

void StorePage::buildFinished() {
  progressTimer_->stop();
  showProgress();
  const BuildOutcome& outcome = run_->outcome();
  // The bar fills only on success; a stop or a fault leaves it where the run got to.
  if (outcome.built) progress_->setValue(progress_->maximum());
  report_->setPlainText(reportText());
  setRunning(false);
  showStore();
  // A user's stop gets no message box; a failure gets one as well as the report.
  if (!outcome.built && !outcome.stopped) context_.messages.warning(this, boxTitle(), faultMessage());
  Q_EMIT buildEnded();
}

QString StorePage::faultMessage() const {
  const BuildOutcome& outcome = run_->outcome();
  const QString unchanged = QStringLiteral(u"\n原词库没有改动。");
  // The checks go in order: stop, bad file, no keywords, then store fault, and the first that
  // applies wins.
  if (outcome.stopped) return QStringLiteral(u"已停止。") + unchanged;
  if (outcome.badFile >= 0) {
    // badFile indexes the run's file list, which matches sources_ because the inputs stayed locked
    // during the run.
    const QString name = nameOf(sources_[static_cast<std::size_t>(outcome.badFile)]);
    if (outcome.badFileError.empty())
      return QStringLiteral(u"%1 不是文本文件，或者它的编码无法识别。").arg(name) + unchanged;
    return QStringLiteral(u"无法读入 %1：\n%2").arg(name, QString::fromStdString(outcome.badFileError)) + unchanged;
  }
  if (outcome.noKeywords) return QStringLiteral(u"这些文件里没有可用的关键词。") + unchanged;
  const BuildFault& fault = outcome.fault;
  const QString path = QString::fromStdString(fault.path);
  switch (fault.kind) {
    case BuildFault::None:
    case BuildFault::Stopped: break;
    case BuildFault::Write:
      return QStringLiteral(u"无法在词库文件夹 %1 写入新词库：%2。")
                 .arg(QString::fromStdString(context_.runDir), faultText(fault.error)) + unchanged;
    case BuildFault::ReadOld:
      // A ReadOld fault with error 0 means the old file was read but not recognised, so the
      // message points to Replace as the way out.
      if (fault.error == 0)
        return QStringLiteral(u"原词库文件 %1 已损坏（不是 Kestrix 的词库文件），无法追加。可以改用“替换”重建这个类别。")
                   .arg(path) + unchanged;
      return QStringLiteral(u"无法读取原词库文件 %1：%2。").arg(path, faultText(fault.error)) + unchanged;
    case BuildFault::Held:
      return QStringLiteral(u"词库文件正被 Kestrix 使用，无法替换。请先关闭 Kestrix，再点“开始”。") + unchanged;
  }
  // None and Stopped give empty text.
  return {};
}

QString StorePage::reportText() const {
  const BuildOutcome& outcome = run_->outcome();
  const BuildReport& report = outcome.report;
  QStringList lines;
  // The first line is the success summary with the count of all keywords, or otherwise the fault
  // message.
  lines << (outcome.built ? QStringLiteral(u"%1已建好（%2），现有 %3 个关键词。")
                                .arg(category_->itemText(static_cast<int>(run_->category())),
                                     run_->mode() == BuildMode::Add ? QStringLiteral(u"追加") : QStringLiteral(u"替换"),
                                     number(report.counts[kAllIndex]))
                          : faultMessage());
  // Lines and empty lines are summed over every file's reading report.
  std::int64_t read = 0, empty = 0;
  for (const ListReport& list : outcome.lists) {
    read += list.lines;
    empty += list.empty;
  }
  lines << QStringLiteral(u"读入 %1 行（%2 个文件），空行 %3 行。").arg(number(read)).arg(outcome.lists.size()).arg(number(empty));
  // Add reports added, duplicate and kept keywords; Replace has only the count it wrote.
  if (outcome.built && run_->mode() == BuildMode::Add)
    lines << QStringLiteral(u"新加 %1 个关键词，跳过重复 %2 个；原有 %3 个保留不变。")
                 .arg(number(report.added), number(report.duplicates), number(report.kept));
  else if (outcome.built)
    lines << QStringLiteral(u"写入 %1 个关键词。").arg(number(report.added));
  QStringList unusable;
  for (std::size_t i = 0; i < outcome.lists.size(); ++i) {
    if (!outcome.lists[i].unusable.empty())
      unusable << QStringLiteral(u"  %1：%2").arg(nameOf(sources_[i]), lineNumbers(outcome.lists[i].unusable));
  }
  // Unusable lines are listed file by file, with their line numbers shortened by lineNumbers.
  if (!unusable.isEmpty()) lines << QStringLiteral(u"含 GBK 无法表示的字符、已略过的行：") << unusable;
  // Keywords placed by the first-letter rule, with their examples, are shown only after a
  // successful build.
  if (outcome.built && report.placedByRule > 0) {
    QStringList examples;
    for (const std::string& k : report.placedExamples) examples << app::gbkToQString(k);
    lines << QStringLiteral(u"首字没有字母的关键词 %1 个，已按其后第一个有字母的字（或 0-9）归类，例如：%2")
                 .arg(number(report.placedByRule), examples.join(QStringLiteral(u"、")));
  }
  return lines.join(u'\n');
}

}  // namespace kx::batch
