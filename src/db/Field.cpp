#include "db/Field.h"

#include "db/DataSet.h"

namespace klonar::db {

Field::Field(DataSet& dataSet, int index, ColumnInfo info)
    : dataSet_(dataSet), index_(index), info_(std::move(info)) {
  displayLabel = info_.name;
}

const Value& Field::value() const {
  return dataSet_.currentValue(index_);
}

const Value& Field::oldValue() const {
  return dataSet_.originalValue(index_);
}

void Field::setValue(const Value& value) {
  dataSet_.assign(*this, value);
}

}  // namespace klonar::db
