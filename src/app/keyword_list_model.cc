#include "app/keyword_list_model.h"

namespace kx::app {

KeywordListModel::KeywordListModel(QObject* parent) : KeywordRowsModel(parent) {}

void KeywordListModel::showNewRows() {
  const int total = static_cast<int>(keywords_.size());
  if (total <= shownRows_) return;
  beginInsertRows(QModelIndex(), shownRows_, total - 1);
  shownRows_ = total;
  endInsertRows();
}

void KeywordListModel::clearRows() {
  beginResetModel();
  keywords_.clear();
  shownRows_ = 0;
  endResetModel();
}

qsizetype KeywordListModel::bytesOfRows(int first, int last) const {
  // The rows' bytes lie one after another in the arena (gaps between chunks
  // only make the bound larger).
  const std::string_view a = keywords_.at(static_cast<std::size_t>(first));
  const std::string_view b = keywords_.at(static_cast<std::size_t>(last));
  return b.data() + b.size() - a.data();
}

int KeywordListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

}  // namespace kx::app
