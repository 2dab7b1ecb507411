// The 词库 page's form: its controls in layouts (so it fits 1366 x 768 at any
// scaling), their form names, and which event runs which command.
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "batch/store_page.h"
#include "search/store/keyword_store.h"

namespace kx::batch {
namespace {

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression and later found by its objectName.
template <typename W>
W* named(W* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

void StorePage::buildForm() {
  // Extended selection lets removeFileCommand take several rows at once.
  files_ = named(new QListWidget, QStringLiteral(u"词库文件列表"));
  files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  addFile_ = named(new QPushButton(QStringLiteral(u"添加文件…")), QStringLiteral(u"按钮添加文件"));
  addFile_->setToolTip(QStringLiteral(u"文本文件（UTF-8、Unicode 或 GBK，一行一个关键词），或 .csv、.xlsx 表格的一列"));
  removeFile_ = named(new QPushButton(QStringLiteral(u"移除")), QStringLiteral(u"按钮移除文件"));
  auto* fileButtons = new QHBoxLayout;
  fileButtons->addWidget(addFile_);
  fileButtons->addWidget(removeFile_);
  fileButtons->addStretch(1);
  auto* filesBox = new QGroupBox(QStringLiteral(u"关键词文件"));
  auto* filesColumn = new QVBoxLayout(filesBox);
  filesColumn->addWidget(files_, 1);
  filesColumn->addLayout(fileButtons);

  category_ = named(new QComboBox, QStringLiteral(u"词库类别"));
  category_->addItems({QStringLiteral(u"商品词"), QStringLiteral(u"店铺词")});
  add_ = named(new QRadioButton(QStringLiteral(u"追加：保留已有关键词，只加新词")), QStringLiteral(u"追加"));
  replace_ = named(new QRadioButton(QStringLiteral(u"替换：类别只含这些文件的关键词")), QStringLiteral(u"替换"));
  // Add is the default. The constructor may then check replace_ from the settings, which unchecks
  // add_ because both radio buttons share the options box and are mutually exclusive there.
  add_->setChecked(true);
  auto* options = new QGroupBox(QStringLiteral(u"建库"));
  auto* form = new QFormLayout(options);
  form->addRow(QStringLiteral(u"类别"), category_);
  form->addRow(add_);
  form->addRow(replace_);

  start_ = named(new QPushButton(QStringLiteral(u"开始")), QStringLiteral(u"按钮建库开始"));
  stop_ = named(new QPushButton(QStringLiteral(u"停止")), QStringLiteral(u"按钮建库停止"));
  // The shortcuts belong to the buttons, so a disabled button ignores its key too; setRunning
  // therefore governs F5 and Esc as well.
  start_->setShortcut(Qt::Key_F5);
  start_->setToolTip(QStringLiteral(u"开始建库（F5）：写好并存盘后才替换原词库"));
  stop_->setShortcut(Qt::Key_Escape);
  stop_->setToolTip(QStringLiteral(u"停止建库（Esc），原词库不变"));
  auto* runRow = new QHBoxLayout;
  runRow->addWidget(start_);
  runRow->addWidget(stop_);

  auto* left = new QVBoxLayout;
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(filesBox, 1);
  left->addWidget(options);
  left->addLayout(runRow);
  auto* leftPane = new QWidget;
  leftPane->setLayout(left);
  // The left pane is capped at 24 widths of a CJK character, so its limit scales with the font
  // instead of with pixels.
  leftPane->setMaximumWidth(leftPane->fontMetrics().horizontalAdvance(u'中') * 24);

  progress_ = named(new QProgressBar, QStringLiteral(u"建库进度条"));
  // The range 0..1000 matches what StoreBuildRun::progress returns, so its value is set directly.
  progress_->setRange(0, 1000);
  progress_->setTextVisible(false);
  progressText_ = named(new QLabel, QStringLiteral(u"建库进度文字"));
  auto* progressRow = new QHBoxLayout;
  progressRow->addWidget(progress_, 1);
  progressRow->addWidget(progressText_, 2);

  report_ = named(new QPlainTextEdit, QStringLiteral(u"建库报告"));
  report_->setReadOnly(true);
  report_->setPlaceholderText(QStringLiteral(u"建库结果显示在这里：读入的行数、新加的关键词、跳过的重复词、无法使用的行。"));
  auto* reportBox = new QGroupBox(QStringLiteral(u"建库结果"));
  auto* reportColumn = new QVBoxLayout(reportBox);
  reportColumn->addWidget(report_);

  // There is one row per letter file plus a total row at index kLetterFileCount. Each category has
  // a count column and a file column, which showStore fills at 2*c and 2*c+1.
  storeTable_ = named(new QTableWidget(kLetterFileCount + 1, 4), QStringLiteral(u"词库表"));
  storeTable_->setHorizontalHeaderLabels({QStringLiteral(u"商品词\n词数"), QStringLiteral(u"商品词\n文件"),
                                          QStringLiteral(u"店铺词\n词数"), QStringLiteral(u"店铺词\n文件")});
  QStringList letters;
  // Letter files are numbered from 1, so letter i is labelled on row i-1.
  for (int i = 1; i <= kLetterFileCount; ++i) letters << QString::fromStdString(letterIndexName(i));
  letters << QStringLiteral(u"合计");
  storeTable_->setVerticalHeaderLabels(letters);
  storeTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows are held to the font's height plus 4 pixels so that all of them stay compact in the box.
  storeTable_->verticalHeader()->setDefaultSectionSize(storeTable_->fontMetrics().height() + 4);
  storeTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  storeText_ = named(new QLabel, QStringLiteral(u"词库文字"));
  storeText_->setWordWrap(true);
  refresh_ = named(new QPushButton(QStringLiteral(u"刷新")), QStringLiteral(u"按钮刷新词库"));
  auto* storeRow = new QHBoxLayout;
  storeRow->addWidget(storeText_, 1);
  storeRow->addWidget(refresh_, 0, Qt::AlignTop);
  auto* storeBox = new QGroupBox(QStringLiteral(u"词库现状（词数取自 词数.ini）"));
  auto* storeColumn = new QVBoxLayout(storeBox);
  storeColumn->addWidget(storeTable_, 1);
  storeColumn->addLayout(storeRow);

  auto* lower = new QHBoxLayout;
  // The report and store boxes share the width in a 2:3 ratio.
  lower->addWidget(reportBox, 2);
  lower->addWidget(storeBox, 3);
  auto* right = new QVBoxLayout;
  right->addLayout(progressRow);
  right->addLayout(lower, 1);

  auto* page = new QHBoxLayout(this);
  page->addWidget(leftPane, 0);
  page->addLayout(right, 1);

  connect(addFile_, &QPushButton::clicked, this, &StorePage::addFileCommand);
  connect(removeFile_, &QPushButton::clicked, this, &StorePage::removeFileCommand);
  connect(start_, &QPushButton::clicked, this, &StorePage::startCommand);
  connect(stop_, &QPushButton::clicked, this, &StorePage::stopCommand);
  connect(refresh_, &QPushButton::clicked, this, &StorePage::showStore);
  // progressTimer_ is made in the constructor's initializer list before buildForm runs, so it
  // already exists when it is connected here.
  connect(progressTimer_, &QTimer::timeout, this, &StorePage::showProgress);
}

}  // namespace kx::batch
