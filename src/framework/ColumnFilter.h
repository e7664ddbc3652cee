#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/FieldType.h"

namespace klonar::framework {

// The condition a column's filter cell stands for, as SQL.
//
// Filter text: an optional operator, then a value. Operators: "=", "<>" (or "!="), ">",
// ">=", "<", "<=", "~" (LIKE) and "!~" (NOT LIKE); without one the condition is "=", or
// LIKE when the value holds "%" or "*" ("*" stands for "%"). The words "null" and
// "not null" alone test for null. A value in single quotes loses them (a doubled quote
// inside stands for one).
//
// Values become literals the server reads as data, never as SQL: numbers of a number
// column are written as numbers when they are numbers, dates and times of date columns as
// 'yyyy-mm-dd[ hh:mm:ss]', and everything else as a string literal with its quotes
// doubled.
class ColumnFilter {
 public:
  // The condition on the SQL expression key, or nothing for a blank filter text.
  static std::optional<std::string> condition(std::string_view key, std::string_view filterText,
                                              db::FieldType type);
  // A value as the literal of its type (see above).
  static std::string literal(std::string_view value, db::FieldType type);
};

}  // namespace klonar::framework
