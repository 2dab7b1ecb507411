/*
 * Runs the mining page. startCommand checks the root words and builds a BatchSearch; for wildcard
 * and regex modes it also compiles one matcher per root. It then starts a MiningRun whose thread
 * scans the store. While the run goes on, a 100 ms timer polls its progress. Its finished signal
 * lands in runFinished, which fills the count table, lists the picked keywords and warns about
 * store files it could not read. run_ keeps the last run after it ends, and both models point into
 * its result, so they are cleared before run_ is replaced or reset.
 */
#include "batch/mining_page.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QTimer>

#include "app/gbk_qt.h"
#include "batch/member_list_model.h"
#include "batch/mining_run.h"
#include "batch/root_table_model.h"
#include "batch/word_list_box.h"
#include "search/match/regex/mode_pattern.h"

namespace kx::batch {
namespace {

// Counts use English digit grouping whatever the system locale, e.g. 1234567 as 1,234,567.
QString number(std::int64_t n) { return QLocale(QLocale::English).toString(static_cast<qlonglong>(n)); }

// Milliseconds as seconds with one decimal, e.g. 1234 as 1.2 秒.
QString seconds(qint64 ms) { return QString::number(static_cast<double>(ms) / 1000.0, 'f', 1) + QStringLiteral(u" 秒"); }

}  // namespace

MiningPage::MiningPage(const BatchContext& context, QWidget* parent)
    : QWidget(parent),
      context_(context),
      table_(new RootTableModel(this)),
      members_(new MemberListModel(this)),
      progressTimer_(new QTimer(this)) {
  // Set before buildForm, which connects the timer to showProgress.
  progressTimer_->setInterval(100);
  buildForm();
  // The choices of the last session, kept at every change.
  const std::pair<QComboBox*, const char*> choices[] = {{category_, "类别"}, {mode_, "匹配方式"}, {letter_, "字母"}};
  for (const auto& [box, key] : choices) {
    // The index buildForm chose is passed as the fallback; a stored index outside the box's range
    // is ignored.
    const int stored = context_.settings.number(key, box->currentIndex());
    if (stored >= 0 && stored < box->count()) box->setCurrentIndex(stored);
    // The init-capture copies the key pointer, a string literal, because the array it comes from
    // ends with the constructor.
    connect(box, &QComboBox::currentIndexChanged, this, [this, key = key](int i) { context_.settings.setNumber(key, i); });
  }
  roots_->textBox()->setFocus();
  // Disables stop and the export and analysis buttons, since no run exists yet.
  setRunning(false);
}

// A run still going is stopped here; destroying it inside stopRun joins its thread.
MiningPage::~MiningPage() { stopRun(); }

bool MiningPage::running() const { return run_ && run_->running(); }

void MiningPage::stopRun() {
  if (!running()) return;
  // The models still point into the result; let go of them first.
  members_->clearRows();
  table_->clearRows();
  // Destroying the run requests a stop and joins its thread, so stopRun waits here.
  run_.reset();
  setRunning(false);
}

void MiningPage::setRunning(bool on) {
  start_->setEnabled(!on);
  stop_->setEnabled(on);
  for (QWidget* w : {static_cast<QWidget*>(roots_), static_cast<QWidget*>(excludes_), static_cast<QWidget*>(category_),
                     static_cast<QWidget*>(mode_), static_cast<QWidget*>(letter_)})
    w->setEnabled(!on);
  // Exports and analysis need a result, so they stay off until a run exists and while one goes on.
  for (QPushButton* b : {exportUnion_, exportCsv_, exportXlsx_, analyse_}) b->setEnabled(!on && run_ != nullptr);
}

void MiningPage::startCommand() {
  if (running()) return;
  // An unset storeBusy_ counts as a free store.
  if (storeBusy_ && storeBusy_()) {
    context_.messages.warning(this, boxTitle(), QStringLiteral(u"“词库”页正在建库，请等它结束或停止后再查询。"));
    return;
  }
  const BoxWords roots = roots_->words();
  // With no usable word, the message tells an empty box from one whose lines all held characters
  // GBK cannot encode, and lists those lines.
  if (roots.words.empty()) {
    context_.messages.warning(this, boxTitle(),
                              roots.notGbk.empty() ? QStringLiteral(u"请先填写词根，一行一个。")
                                                   : QStringLiteral(u"词根里没有可查的词：%1含 GBK 无法表示的字符。")
                                                         .arg(lineList(roots.notGbk)));
    return;
  }
  const BoxWords excludes = excludes_->words();

  BatchSearch search;
  // The combo indices are cast straight to the enums, so the item order in buildForm must match
  // MatchMode and KeywordCategory.
  search.mode = static_cast<MatchMode>(mode_->currentIndex());
  search.category = static_cast<KeywordCategory>(category_->currentIndex());
  // Index 0 (自动) becomes kAllIndex; any other index is the letter itself.
  search.letter = letter_->currentIndex() == 0 ? kAllIndex : letter_->currentIndex();
  search.queries = roots.words;

  std::vector<std::unique_ptr<RegexMatcher>> matchers;
  // Wildcard and regex roots are compiled here, one matcher per root in the same order, so a bad
  // pattern is reported before any reading starts.
  if (search.mode == MatchMode::MatchWildcard || search.mode == MatchMode::MatchRegex) {
    QStringList bad;
    for (std::size_t i = 0; i < roots.words.size(); ++i) {
      auto matcher = std::make_unique<RegexMatcher>();
      // An engine that cannot start ends the whole command at the first root.
      if (!matcher->engineAvailable()) {
        context_.messages.warning(this, boxTitle(), QStringLiteral(u"正则表达式引擎无法启动，不能按通配符或正则表达式查询。"));
        return;
      }
      // Each root that fails to compile adds its line number, text, character position (offset +
      // 1) and the engine's message to the report.
      if (!setModePattern(*matcher, search.mode, roots.words[i])) {
        bad << QStringLiteral(u"第 %1 行“%2”，第 %3 个字符：%4")
                   .arg(roots.lineNumbers[i])
                   .arg(app::gbkToQString(roots.words[i]))
                   .arg(matcher->errorOffset() + 1)
                   .arg(QString::fromStdString(matcher->errorText()));
      }
      // Matchers are kept even when bad so their positions match the roots; any bad one cancels
      // the command below.
      matchers.push_back(std::move(matcher));
    }
    if (!bad.isEmpty()) {
      // At most five faults are listed, then a line with the total: eight bad roots show five
      // lines and 共 8 行.
      if (bad.size() > 5) bad = bad.mid(0, 5) << QStringLiteral(u"……共 %1 行").arg(bad.size());
      context_.messages.warning(this, boxTitle(),
                                QStringLiteral(u"以下词根不是有效的%1，请改正后再查：\n").arg(mode_->currentText()) +
                                    bad.join(u'\n'));
      return;
    }
  }

  // The models point into the old result, which the new run_ replaces, so they are emptied before
  // the assignment destroys it.
  members_->clearRows();
  table_->clearRows();
  unionText_->clear();
  listTitle_->clear();
  // An exclude box with no words gives an empty list, which MiningRun turns into no exclusion at
  // all.
  run_ = std::make_unique<MiningRun>(context_.runDir, std::move(search), std::move(matchers), excludes.words);
  // Connected before start, so the finished signal cannot be missed.
  connect(run_.get(), &MiningRun::finished, this, &MiningPage::runFinished);
  clock_.start();
  progress_->setValue(0);
  run_->start();
  setRunning(true);
  // One immediate update, so the text appears before the first timer tick.
  showProgress();
  progressTimer_->start();
}

void MiningPage::stopCommand() {
  // Only asks the run to stop; the page turns idle in runFinished once the thread ends, keeping
  // what was found.
  if (running()) run_->stop();
}

void MiningPage::showProgress() {
  if (!run_) return;
  const BatchProgress p = run_->progress();
  // A bytesTotal of 0 leaves the bar alone rather than divide by it. For example, 300 of 1200
  // bytes sets the bar to 250 of 1000.
  if (p.bytesTotal > 0) progress_->setValue(static_cast<int>(p.bytesRead * 1000 / p.bytesTotal));
  progressText_->setText(QStringLiteral(u"已读 %1 个关键词，匹配 %2 个，用时 %3")
                             .arg(number(p.keywordsRead), number(p.matches), seconds(clock_.elapsed())));
}

void MiningPage::runFinished() {
  progressTimer_->stop();
  // A last update shows the final figures that the stopped timer may have missed.
  showProgress();
  const BatchOutcome& outcome = run_->outcome();
  // A stopped run leaves the bar where it stopped; a complete one fills it.
  if (!outcome.stopped) progress_->setValue(progress_->maximum());
  table_->setRows(run_->search().queries, outcome.counts, outcome.matches);
  unionText_->setText(QStringLiteral(u"合集（去重）：%1 个关键词%2")
                          .arg(number(outcome.matches), outcome.stopped ? QStringLiteral(u"（已停止，结果不完整）") : QString()));
  // Fills the list from the current selection, or with the whole union when none is picked.
  showPicked();
  setRunning(false);
  reportStoreFaults();
  // Emitted last, when the table, list and buttons already show the result.
  Q_EMIT runEnded();
}

std::vector<std::string> MiningPage::foundKeywords() const {
  std::vector<std::string> out;
  // Empty while a run goes on, since its result is still being filled.
  if (!run_ || running()) return out;
  const KeywordList& keywords = run_->result().keywords();
  out.reserve(keywords.size());
  for (std::size_t k = 0; k < keywords.size(); ++k) out.emplace_back(keywords.at(k));
  return out;
}

std::shared_ptr<const BatchResult> MiningPage::foundResult() const {
  if (!run_ || running()) return nullptr;
  return run_->sharedResult();
}

std::vector<std::string> MiningPage::plainRoots() const {
  if (!run_) return {};
  const BatchSearch& search = run_->search();
  const bool plain = search.mode == MatchMode::MatchLeft || search.mode == MatchMode::MatchMiddle ||
                     search.mode == MatchMode::MatchRight;
  // The other modes take patterns rather than words, so they give no roots.
  return plain ? search.queries : std::vector<std::string>();
}

std::vector<std::string> MiningPage::listedKeywords() const {
  std::vector<std::string> out;
  if (running()) return out;
  out.reserve(static_cast<std::size_t>(members_->rowCount()));
  for (int row = 0; row < members_->rowCount(); ++row) out.emplace_back(members_->rowBytes(row));
  return out;
}

std::vector<std::string> MiningPage::listedRoots() const {
  const std::vector<std::string> plain = plainRoots();
  const QModelIndexList rows = tableView_->selectionModel()->selectedRows();
  // Without plain roots, or with no table row picked, this returns plainRoots as is: all roots, or
  // none.
  if (plain.empty() || rows.isEmpty()) return plain;
  std::vector<std::string> out;
  // Picked roots come in the order selectedRows gives them, each mapped through wordAt to its
  // position in words().
  for (const QModelIndex& row : rows) out.push_back(table_->words()[static_cast<std::size_t>(table_->wordAt(row.row()))]);
  return out;
}

bool MiningPage::reportStoreFaults() {
  const BatchOutcome& outcome = run_->outcome();
  const QString folder = QString::fromStdString(std::string(categoryFolder(run_->search().category)));
  if (!outcome.missingLetters.empty()) {
    QStringList names;
    for (int letter : outcome.missingLetters) names << QString::fromStdString(letterIndexName(letter));
    // When nothing could be read at all, one message about the missing store replaces the
    // per-letter list.
    if (run_->progress().bytesTotal == 0) {  // none of the files it needed could be read
      context_.messages.warning(this, boxTitle(),
                                QStringLiteral(u"找不到词库：%1\n里没有可读的%2文件（缺少或已损坏）。请把词库放在程序旁边，或在“词库”页建立。")
                                    .arg(QString::fromStdString(context_.runDir), folder));
      return true;
    }
    context_.messages.warning(this, boxTitle(),
                              QStringLiteral(u"词库不完整：%1 下的 %2 缺少或已损坏，结果不含这些字母的关键词。")
                                  .arg(folder, names.join(u'、')));
  }
  // Files that opened but were not read to the end are reported apart from missing ones.
  if (!outcome.unreadLetters.empty()) {
    QStringList names;
    for (int letter : outcome.unreadLetters) names << QString::fromStdString(letterIndexName(letter));
    context_.messages.warning(this, boxTitle(),
                              QStringLiteral(u"读取词库时出错：%1 下的 %2 没有读完，结果不完整。").arg(folder, names.join(u'、')));
  }
  return false;
}

void MiningPage::showPicked() {
  if (!run_ || running()) return;
  const QModelIndexList rows = tableView_->selectionModel()->selectedRows();
  if (rows.isEmpty()) {
    // With no picked row, the whole union is listed without building a list of positions.
    members_->setAll(&run_->result());
    listTitle_->setText(QStringLiteral(u"合集：%1 个关键词").arg(number(members_->rowCount())));
    return;
  }
  // picked is indexed by word position, not table row, since the table may be sorted; keywordsOf
  // turns these flags into positions in the union.
  std::vector<bool> picked(table_->words().size(), false);
  for (const QModelIndex& row : rows) picked[static_cast<std::size_t>(table_->wordAt(row.row()))] = true;
  members_->setRows(&run_->result(), run_->result().keywordsOf(picked));
  // A single root is named by the display text of its selected index; several are only counted.
  const QString which = rows.size() == 1 ? QStringLiteral(u"“%1”").arg(table_->data(rows[0]).toString())
                                         : QStringLiteral(u"%1 个词根").arg(rows.size());
  listTitle_->setText(QStringLiteral(u"%1：%2 个关键词").arg(which, number(members_->rowCount())));
}

}  // namespace kx::batch
