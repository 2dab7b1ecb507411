// Asks which sheet and column of a .csv or .xlsx list holds the words,
// showing the first rows.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "sheet/list_reader.h"

class QComboBox;
class QTableWidget;

namespace kx::batch {

// The sheet (empty: the first; .xlsx only) and the column (from 1) to read.
struct ColumnPick {
  std::string sheet;
  int column = 1;
};

class ColumnDialog : public QDialog {
  Q_OBJECT

 public:
  // preview is the first sheet's; previewOf loads another sheet's.
  ColumnDialog(const QString& fileName, const TablePreview& preview,
               std::function<std::optional<TablePreview>(const std::string& sheet)> previewOf,
               QWidget* parent = nullptr);

  ColumnPick pick() const;

 private:
  void show(const TablePreview& preview);

  std::function<std::optional<TablePreview>(const std::string&)> previewOf_;
  QComboBox* sheets_;
  QComboBox* columns_;
  QTableWidget* rows_;
};

}  // namespace kx::batch
