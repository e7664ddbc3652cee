#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/DateTime.h"
#include "db/FieldType.h"
#include "db/Value.h"

namespace klonar::db {

class DataSet;

// One column of a dataset, seen at the dataset's current row. A Field lives as long as
// its dataset; reopening keeps the fields whose names remain.
class Field {
 public:
  Field(DataSet& dataSet, int index, ColumnInfo info);
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  const std::string& name() const { return info_.name; }
  const ColumnInfo& info() const { return info_; }
  FieldType type() const { return info_.type; }
  int size() const { return info_.size; }
  int index() const { return index_; }
  DataSet& dataSet() const { return dataSet_; }
  bool required() const { return info_.required; }
  void setRequired(bool required) { info_.required = required; }
  bool isBlob() const { return isBlobType(info_.type); }

  // The value at the current row (null when the dataset is empty).
  const Value& value() const;
  // The value as last read from or applied to the server (the current one for a row that
  // was not changed since, null for an inserted row).
  const Value& oldValue() const;
  bool isNull() const { return value().isNull(); }
  std::string asText() const { return value().text(); }
  std::int64_t asInt() const { return value().toInt(); }
  double asDouble() const { return value().toDouble(); }
  bool asBool() const { return value().toBool(); }
  DateTime asDateTime() const { return value().toDateTime(); }

  // Assignments need the dataset in edit or insert state. A string field keeps at most
  // size() characters of what it is given; the rest is cut off.
  void setValue(const Value& value);
  void setText(std::string_view utf8) { setValue(Value::text(utf8)); }
  void setInt(std::int64_t v) { setValue(Value::integer(v)); }
  void setDouble(double v) { setValue(Value::real(v)); }
  void setDateTime(DateTime v) { setValue(Value::timestamp(v)); }
  void setNull() { setValue(Value()); }

  // Called after every assignment to this field.
  std::function<void(Field&)> onChange;
  // Presentation hints for the windows: title and visibility.
  std::string displayLabel;
  bool visible = true;

 private:
  friend class DataSet;
  DataSet& dataSet_;
  int index_;
  ColumnInfo info_;
};

}  // namespace klonar::db
