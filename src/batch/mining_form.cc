// The mining page's form: its controls in layouts (so it fits 1366 x 768 at
// any scaling), their form names, and which event runs which command.
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/result_list_view.h"
#include "batch/count_bar_delegate.h"
#include "batch/member_list_model.h"
#include "batch/mining_page.h"
#include "batch/root_table_model.h"
#include "batch/word_list_box.h"
#include "search/store/keyword_store.h"

namespace kx::batch {
namespace {

// Sets the object name that identifies a control and returns the widget, so creating, naming and
// assigning fit in one expression.
template <typename W>
W* named(W* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

QPushButton* button(const QString& caption, const QString& name) {
  return named(new QPushButton(caption), name);
}

}  // namespace

void MiningPage::buildForm() {
  // Both word boxes take the shared context, a caption and a form name.
  roots_ = new WordListBox(context_, QStringLiteral(u"词根（一行一个）"), QStringLiteral(u"词根框"));
  excludes_ = new WordListBox(context_, QStringLiteral(u"否定词（一行一个，含这些词的关键词不要）"),
                              QStringLiteral(u"否定词框"));

  category_ = named(new QComboBox, QStringLiteral(u"类别"));
  category_->addItems({QStringLiteral(u"商品词"), QStringLiteral(u"店铺词")});
  mode_ = named(new QComboBox, QStringLiteral(u"匹配方式"));
  mode_->addItems({QStringLiteral(u"匹配左边"), QStringLiteral(u"匹配中间"), QStringLiteral(u"匹配右边"),
                   QStringLiteral(u"模糊首拼"), QStringLiteral(u"通配符 *"), QStringLiteral(u"正则表达式")});
  // Starts on the second mode; the constructor may then replace it with the index stored from the
  // last session.
  mode_->setCurrentIndex(1);
  letter_ = named(new QComboBox, QStringLiteral(u"字母"));
  letter_->addItem(QStringLiteral(u"自动"));
  // Index 0 is the automatic choice and indices 1..kLetterFileCount name the letter files, so a
  // combo index equals a letter index. startCommand relies on this when it maps 0 to kAllIndex and
  // keeps any other index.
  for (int i = 1; i <= kLetterFileCount; ++i) letter_->addItem(QString::fromStdString(letterIndexName(i)));
  letter_->setToolTip(QStringLiteral(u"自动：匹配左边和模糊首拼按词根的首字母查，其余查全部字母"));

  auto* options = new QGroupBox(QStringLiteral(u"查询"));
  auto* form = new QFormLayout(options);
  form->addRow(QStringLiteral(u"类别"), category_);
  form->addRow(QStringLiteral(u"匹配方式"), mode_);
  form->addRow(QStringLiteral(u"字母"), letter_);

  start_ = button(QStringLiteral(u"开始"), QStringLiteral(u"按钮开始"));
  stop_ = button(QStringLiteral(u"停止"), QStringLiteral(u"按钮停止"));
  start_->setShortcut(Qt::Key_F5);
  start_->setToolTip(QStringLiteral(u"开始查询（F5）"));
  stop_->setShortcut(Qt::Key_Escape);
  stop_->setToolTip(QStringLiteral(u"停止查询（Esc），保留已查到的结果"));
  auto* runRow = new QHBoxLayout;
  runRow->addWidget(start_);
  runRow->addWidget(stop_);

  auto* left = new QVBoxLayout;
  left->addWidget(roots_, 3);
  left->addWidget(excludes_, 2);
  left->addWidget(options);
  left->addLayout(runRow);

  progress_ = named(new QProgressBar, QStringLiteral(u"进度条"));
  // The bar counts in thousandths, so showProgress can set bytesRead * 1000 / bytesTotal with
  // integers only.
  progress_->setRange(0, 1000);
  progress_->setTextVisible(false);
  progressText_ = named(new QLabel, QStringLiteral(u"进度文字"));
  auto* progressRow = new QHBoxLayout;
  progressRow->addWidget(progress_, 1);
  progressRow->addWidget(progressText_, 2);

  tableView_ = named(new QTableView, QStringLiteral(u"统计表"));
  // tableView_ has a selection model only after setModel, which the selectionChanged connection at
  // the end needs.
  tableView_->setModel(table_);
  // The bar column is drawn by its own delegate, parented to the view so it goes with it.
  tableView_->setItemDelegateForColumn(RootTableModel::BarColumn, new CountBarDelegate(tableView_));
  tableView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tableView_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tableView_->setSortingEnabled(true);
  tableView_->sortByColumn(-1, Qt::AscendingOrder);  // list order until a header is clicked
  tableView_->verticalHeader()->hide();
  // Each row is one text line high plus 6 pixels, so the table follows the font size.
  tableView_->verticalHeader()->setDefaultSectionSize(tableView_->fontMetrics().height() + 6);
  tableView_->horizontalHeader()->setStretchLastSection(true);
  // Column widths are counted in widths of one CJK character so they scale with the font: nine for
  // the word, six for the count, five for the share.
  tableView_->setColumnWidth(RootTableModel::WordColumn, tableView_->fontMetrics().horizontalAdvance(u'中') * 9);
  tableView_->setColumnWidth(RootTableModel::CountColumn, tableView_->fontMetrics().horizontalAdvance(u'中') * 6);
  tableView_->setColumnWidth(RootTableModel::ShareColumn, tableView_->fontMetrics().horizontalAdvance(u'中') * 5);
  unionText_ = named(new QLabel, QStringLiteral(u"合计文字"));
  auto* tablePane = new QWidget;
  auto* tableColumn = new QVBoxLayout(tablePane);
  tableColumn->setContentsMargins(0, 0, 0, 0);
  tableColumn->addWidget(tableView_, 1);
  tableColumn->addWidget(unionText_);

  // The list view reads from members_, so members_ must exist before buildForm runs; the
  // constructor creates it in its initializer list.
  auto* listView = named(new app::ResultListView(*members_, 300), QStringLiteral(u"关键词列表"));
  listView->header()->setStretchLastSection(true);
  listTitle_ = named(new QLabel, QStringLiteral(u"列表文字"));
  auto* listPane = new QWidget;
  auto* listColumn = new QVBoxLayout(listPane);
  listColumn->setContentsMargins(0, 0, 0, 0);
  listColumn->addWidget(listView, 1);
  listColumn->addWidget(listTitle_);

  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(tablePane);
  split->addWidget(listPane);
  // The table pane gets three parts of extra width to the list's two, and neither pane can be
  // dragged shut.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  split->setChildrenCollapsible(false);

  exportUnion_ = button(QStringLiteral(u"导出合集…"), QStringLiteral(u"按钮导出合集"));
  exportUnion_->setToolTip(QStringLiteral(u"所有词根查到的关键词，去重，一个文本文件（GBK）"));
  exportCsv_ = button(QStringLiteral(u"统计表 CSV…"), QStringLiteral(u"按钮导出统计表CSV"));
  exportCsv_->setToolTip(QStringLiteral(u"每个词根的关键词数和占比，CSV（UTF-8，Excel 可直接打开）"));
  exportXlsx_ = button(QStringLiteral(u"统计表 Excel…"), QStringLiteral(u"按钮导出统计表Excel"));
  exportXlsx_->setToolTip(QStringLiteral(u"每个词根的关键词数和占比，Excel 工作簿（.xlsx）"));
  analyse_ = button(QStringLiteral(u"词根分析"), QStringLiteral(u"按钮词根分析"));
  analyse_->setToolTip(QStringLiteral(u"列表中关键词由哪些词组成（所选词根的，或合集的）"));
  auto* exportRow = new QHBoxLayout;
  exportRow->addWidget(analyse_);
  exportRow->addWidget(exportUnion_);
  exportRow->addWidget(exportCsv_);
  exportRow->addWidget(exportXlsx_);
  exportRow->addStretch(1);

  auto* right = new QVBoxLayout;
  right->addLayout(progressRow);
  right->addWidget(split, 1);
  right->addLayout(exportRow);

  auto* page = new QHBoxLayout(this);
  auto* leftPane = new QWidget;
  leftPane->setLayout(left);
  left->setContentsMargins(0, 0, 0, 0);
  // The left column is capped at 24 CJK character widths; with stretch 0 against the right side's
  // 1, the right side takes the rest of the page.
  leftPane->setMaximumWidth(leftPane->fontMetrics().horizontalAdvance(u'中') * 24);
  page->addWidget(leftPane, 0);
  page->addLayout(right, 1);

  connect(start_, &QPushButton::clicked, this, &MiningPage::startCommand);
  connect(stop_, &QPushButton::clicked, this, &MiningPage::stopCommand);
  connect(exportUnion_, &QPushButton::clicked, this, &MiningPage::exportUnionCommand);
  // The analysis button only re-emits analysisAsked; the page does no analysis itself.
  connect(analyse_, &QPushButton::clicked, this, &MiningPage::analysisAsked);
  // Both table formats go through exportTableCommand, told apart by its flag.
  connect(exportCsv_, &QPushButton::clicked, this, [this] { exportTableCommand(false); });
  connect(exportXlsx_, &QPushButton::clicked, this, [this] { exportTableCommand(true); });
  // Any change of the picked table rows refills the keyword list through showPicked.
  connect(tableView_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MiningPage::showPicked);
  // Progress is polled: while a run goes on, the timer, set to 100 ms in the constructor, calls
  // showProgress.
  connect(progressTimer_, &QTimer::timeout, this, &MiningPage::showProgress);
}

}  // namespace kx::batch
