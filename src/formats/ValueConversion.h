#pragma once

#include <string_view>

#include "db/FieldType.h"
#include "db/Value.h"

namespace klonar::formats {

// The value of a text for a column of that type, read as a text file or a person writes
// it: integers; decimals with "." (or "," when there is no ".") and, for doubles, an
// exponent; dates "dd.mm.yyyy" or "yyyy-mm-dd", with a time after a blank or "T"; times
// "hh:mm[:ss[.ffff]]"; Booleans True/False, T/F, Y/N, 1/0, Да/Нет; strings and memos as
// they are. Exact decimals stay exact (an integer at the text's own scale). A text that
// does not read as the type, an integer out of its range and a string longer than the
// column throw Error (kind ConvertError) saying why, in Russian.
db::Value valueFromText(std::string_view text, const db::ColumnInfo& column);

// A value read from a typed file (a workbook's number, date or Boolean, a dBase field, a
// data packet's value) as a value of the column: texts through valueFromText, numbers
// kept exact, a whole double into an integer column, dates into date, time and text
// columns. Null stays null. Refusals as above.
db::Value convertValue(const db::Value& value, const db::ColumnInfo& column);

}  // namespace klonar::formats
