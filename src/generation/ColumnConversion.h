#pragma once

#include "db/FieldType.h"
#include "db/Value.h"

namespace klonar::generation {

// A value made fit for a column of the recipient, as a field assignment does it: numbers
// rescaled and range-checked (a double-backed NUMERIC takes the double itself, unrounded),
// texts parsed as numbers or dates where the column wants them, strings cut to the
// column's size; text bytes pass unchanged (never transcoded).
// Returns false when the value cannot be converted to the column's type.
bool convertForColumn(const db::Value& in, const db::ColumnInfo& column, db::Value& out);

}  // namespace klonar::generation
