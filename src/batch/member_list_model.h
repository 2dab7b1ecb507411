// The keyword list of the picked root words: rows are positions in a batch
// result's union, so listing a million keywords copies none of them.
#pragma once

#include <cstdint>
#include <vector>

#include "app/keyword_rows_model.h"

namespace kx {
class BatchResult;
}

namespace kx::batch {

class MemberListModel : public app::KeywordRowsModel {
  Q_OBJECT

 public:
  using KeywordRowsModel::KeywordRowsModel;

  // Lists the keywords of result at rows (ascending positions in its union);
  // result must outlive the rows (see clearRows).
  void setRows(const BatchResult* result, std::vector<std::uint32_t> rows);
  // Lists the whole union of result.
  void setAll(const BatchResult* result);
  void clearRows();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  std::string_view rowBytes(int row) const override;

 private:
  const BatchResult* result_ = nullptr;
  std::vector<std::uint32_t> rows_;
  bool all_ = false;
};

}  // namespace kx::batch
