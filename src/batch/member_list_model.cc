/*
 * Backs the keyword list with positions into a BatchResult's keywords, not copies. setRows lists
 * chosen positions and setAll lists the whole union. Each change is wrapped in a model reset, so
 * attached views read the rows again.
 */
#include "batch/member_list_model.h"

#include "search/run/batch_result.h"

namespace kx::batch {

void MemberListModel::setRows(const BatchResult* result, std::vector<std::uint32_t> rows) {
  beginResetModel();
  result_ = result;
  rows_ = std::move(rows);
  all_ = false;
  endResetModel();
}

void MemberListModel::setAll(const BatchResult* result) {
  beginResetModel();
  result_ = result;
  rows_.clear();
  all_ = true;
  endResetModel();
}

void MemberListModel::clearRows() { setRows(nullptr, {}); }

int MemberListModel::rowCount(const QModelIndex& parent) const {
  // A null result, as left by clearRows, lists nothing, and the flat list gives no children to any
  // valid parent.
  if (parent.isValid() || !result_) return 0;
  return static_cast<int>(all_ ? result_->keywords().size() : rows_.size());
}

std::string_view MemberListModel::rowBytes(int row) const {
  const auto k = static_cast<std::size_t>(row);
  // In whole-union mode the row number is itself the union position; otherwise rows_ maps the row
  // to it.
  return result_->keywords().at(all_ ? k : rows_[k]);
}

}  // namespace kx::batch
