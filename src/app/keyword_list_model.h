// The result list's model: rows are the GBK bytes of a KeywordList, turned
// into text only when a row is painted. Rows appended to the list become
// visible in batches, when showNewRows is called, never one by one.
#pragma once

#include "app/keyword_rows_model.h"
#include "search/run/keyword_list.h"

namespace kx::app {

class KeywordListModel : public KeywordRowsModel {
  Q_OBJECT

 public:
  explicit KeywordListModel(QObject* parent = nullptr);

  // The rows' store; a ListSink appends to it, showNewRows publishes them.
  KeywordList& keywords() { return keywords_; }
  const KeywordList& keywords() const { return keywords_; }

  // Tells the views about every row appended since the last call.
  void showNewRows();

  // Removes every row, from the store and from the views.
  void clearRows();

  // Rows the views do not know of yet are not counted.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  std::string_view rowBytes(int row) const override { return keywords_.at(static_cast<std::size_t>(row)); }

 protected:
  qsizetype bytesOfRows(int first, int last) const override;

 private:
  KeywordList keywords_;
  int shownRows_ = 0;  // rows the views know of; the store may hold more
};

}  // namespace kx::app
