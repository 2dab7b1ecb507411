// A one-column list of GBK keywords for ResultListView: a row becomes text
// only when it is painted or copied, so millions of rows cost nothing until
// they are looked at.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <string_view>

#include "app/row_selection.h"

namespace kx::app {

class KeywordRowsModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit KeywordRowsModel(QObject* parent = nullptr);

  // The bytes of row (0 <= row < rowCount()); valid until the rows change.
  virtual std::string_view rowBytes(int row) const = 0;

  // The text of the rows in selection, one line each, lines apart by "\n",
  // in list order. Rows beyond rowCount() are left out.
  QString rowsText(const RowSelection& selection) const;

  // The title of the only column.
  void setTitle(const QString& title);
  QString title() const { return title_; }

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 protected:
  // The bytes rows first..last take together; a bound is enough.
  virtual qsizetype bytesOfRows(int first, int last) const;

 private:
  QString title_;
};

}  // namespace kx::app
