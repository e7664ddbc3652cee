#include "formats/RowSource.h"

#include "db/DataSet.h"
#include "db/Statement.h"

namespace klonar::formats {

bool StatementRows::next(std::vector<db::Value>& row) {
  if (!statement_.fetch()) return false;
  statement_.takeRow(row);
  return true;
}

bool DataSetRows::next(std::vector<db::Value>& row) {
  if (at_ >= rows_.size()) return false;
  int r = rows_[at_++];
  row.resize(fields_.size());
  for (size_t f = 0; f < fields_.size(); ++f)
    row[f] = dataSet_.valueAt(r, fields_[f]);
  return true;
}

}  // namespace klonar::formats
