#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/Value.h"

namespace klonar::db {

// One column of the update table as a pending change of a dataset holds it.
struct ChangeColumn {
  std::string name;       // the table's column
  Value now;              // inserted and changed rows: the value to send
  Value original;         // changed and deleted rows: the value last applied
  bool assigned = false;  // inserted rows: the field was given a value
};

// The statement that sends one pending change of a dataset to its update table: names and
// the table are spliced in as they stand, every value is a "?" parameter. An insert names
// only the assigned columns, so that column defaults apply ("default values" when none
// is); an update sets the columns whose value changed and is empty (nothing to send) when
// none did; an update and a delete find the row by the key columns' original values ("is
// null" for a null). Keys are matched to the columns without regard to letter case and
// written as given; a key that is not among the columns is left out.
struct ChangeStatement {
  enum class Kind { Insert, Update, Delete };

  std::string sql;            // empty: nothing to send
  std::vector<Value> params;  // in the order of the "?"

  static ChangeStatement build(Kind kind, std::string_view table,
                               const std::vector<std::string>& keys,
                               const std::vector<ChangeColumn>& columns);
};

}  // namespace klonar::db
