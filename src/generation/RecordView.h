#pragma once

#include <string>
#include <string_view>

#include "db/Value.h"

namespace klonar {
class Error;
}

namespace klonar::generation {

// The current record of a dataset as the record inserter reads it: its fields by name
// (ignoring case) and their values.
class RecordView {
 public:
  virtual ~RecordView() = default;
  virtual int fieldCount() const = 0;
  virtual const std::string& fieldName(int index) const = 0;
  // Index of the field of that name, ignoring case; -1 when there is none.
  virtual int fieldIndex(std::string_view name) const = 0;
  virtual const db::Value& value(int index) const = 0;
  // The value as last read or applied; a record read from a file has no other.
  virtual const db::Value& oldValue(int index) const { return value(index); }
  // Why the current record cannot be inserted as it stands (a value its source could not
  // hold, left out of the record); null when it can.
  virtual const Error* refusal() const { return nullptr; }
};

}  // namespace klonar::generation
