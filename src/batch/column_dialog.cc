/*
 * Shows a list file's first rows in a table, with combo boxes for the sheet and the word column.
 * Choosing a column in the box selects it in the table, and clicking a cell sets the box, so the
 * two stay in step. Changing the sheet asks previewOf for that sheet's rows and rebuilds both
 * through show; pick reads the boxes.
 */
#include "batch/column_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kx::batch {
namespace {

QString columnName(int column) {  // 1 "A", 27 "AA", as Excel heads its columns
  QString name;
  // For 28, (27 % 26) gives B, then n becomes 1 and puts A in front, giving "AB"; 0 or less gives
  // an empty name.
  for (int n = column; n > 0; n = (n - 1) / 26) name.prepend(QChar(u'A' + (n - 1) % 26));
  return name;
}

}  // namespace

ColumnDialog::ColumnDialog(const QString& fileName, const TablePreview& preview,
                           std::function<std::optional<TablePreview>(const std::string&)> previewOf, QWidget* parent)
    : QDialog(parent), previewOf_(std::move(previewOf)) {
  setWindowTitle(QStringLiteral(u"选择词所在的列 - %1").arg(fileName));
  sheets_ = new QComboBox;
  sheets_->setObjectName(QStringLiteral(u"工作表"));
  for (const std::string& sheet : preview.sheets) sheets_->addItem(QString::fromStdString(sheet));
  columns_ = new QComboBox;
  columns_->setObjectName(QStringLiteral(u"列"));
  rows_ = new QTableWidget;
  rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Clicks select whole columns, one at a time, to match the column box.
  rows_->setSelectionBehavior(QAbstractItemView::SelectColumns);
  rows_->setSelectionMode(QAbstractItemView::SingleSelection);

  auto* form = new QFormLayout;
  // The sheet row appears only when the file has sheets; the box still exists, and pick then reads
  // the sheet as empty.
  if (!preview.sheets.empty()) form->addRow(QStringLiteral(u"工作表"), sheets_);
  form->addRow(QStringLiteral(u"列"), columns_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(new QLabel(QStringLiteral(u"前几行：")));
  layout->addWidget(rows_, 1);
  layout->addWidget(buttons);
  resize(560, 380);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(columns_, &QComboBox::currentIndexChanged, rows_, [this](int i) { rows_->selectColumn(i); });
  connect(rows_, &QTableWidget::cellClicked, columns_, [this](int, int column) { columns_->setCurrentIndex(column); });
  connect(sheets_, &QComboBox::currentIndexChanged, this, [this] {
    // When the other sheet cannot be read, the preview already shown stays.
    if (auto other = previewOf_(sheets_->currentText().toStdString())) show(*other);
  });
  show(preview);
}

void ColumnDialog::show(const TablePreview& preview) {
  // At least one column, so the column box is never empty, even with no rows.
  std::size_t width = 1;
  for (const auto& row : preview.rows) width = std::max(width, row.size());
  const auto columns = static_cast<int>(width);
  rows_->clear();
  rows_->setColumnCount(columns);
  rows_->setRowCount(static_cast<int>(preview.rows.size()));
  QStringList heads;
  columns_->clear();
  for (int c = 1; c <= columns; ++c) {
    QString label = columnName(c);
    const auto header = static_cast<std::size_t>(preview.headerRow);
    // When a header row is known (headerRow >= 0), the box labels add that row's cell text in
    // brackets; the table heads keep only the letters.
    if (preview.headerRow >= 0 && static_cast<std::size_t>(c - 1) < preview.rows[header].size())
      label += QStringLiteral(u"（%1）").arg(QString::fromStdString(preview.rows[header][static_cast<std::size_t>(c - 1)]));
    heads << columnName(c);
    columns_->addItem(label);
  }
  rows_->setHorizontalHeaderLabels(heads);
  QStringList rowHeads;
  for (std::size_t r = 0; r < preview.rows.size(); ++r) {
    // Row heads come from preview.rowNumbers, which needs an entry for each row.
    rowHeads << QString::number(preview.rowNumbers[r]);
    for (std::size_t c = 0; c < preview.rows[r].size(); ++c)
      rows_->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(QString::fromStdString(preview.rows[r][c])));
  }
  rows_->setVerticalHeaderLabels(rowHeads);
  rows_->selectColumn(0);
}

ColumnPick ColumnDialog::pick() const {
  // Columns count from 1, so box index 0 gives column 1; without sheets the sheet is empty.
  return {sheets_->count() > 0 ? sheets_->currentText().toStdString() : std::string(), columns_->currentIndex() + 1};
}

}  // namespace kx::batch
