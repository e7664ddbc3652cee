#pragma once

#include <string>

#include "db/FieldType.h"
#include "db/Value.h"

namespace klonar::generation {

// Which values of a source column go into a recipient column unchanged, by the copy's own
// conversion (convertForColumn): the plan measures a column only when its pair of types
// may change or refuse a value, and asks the conversion about every value it reads.
class NarrowingRule {
 public:
  // What the copy does with one non-null value.
  enum class Fit {
    Fits,     // stored as it is
    Changed,  // stored cut (beyond trailing blanks) or rounded: no counter counts it
    Refused,  // not assigned: the run counts a warning, the column keeps its default
  };

  // True when some value of the source type may not be stored unchanged in the recipient
  // type: a shorter string, fewer decimals or a smaller range of an exact number, a time
  // part dropped, a string into a number or date, a number into a short string... False
  // when every value is known to fit.
  static bool isNarrowing(const db::ColumnInfo& from, const db::ColumnInfo& to);
  // What the copy's conversion does with a non-null value bound for the column.
  static Fit fit(const db::Value& value, const db::ColumnInfo& to);
  // "VARCHAR(30)", "NUMERIC(*,2)", "INTEGER": the type as a plan names it.
  static std::string typeText(const db::ColumnInfo& c);
};

}  // namespace klonar::generation
