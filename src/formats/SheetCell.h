#pragma once

#include <string>

#include "base/DateTime.h"
#include "db/Value.h"

namespace klonar::formats {

// A value as a spreadsheet cell holds it. Numbers are number cells when the cell's double
// is the value itself: every double, integers up to 2^53, exact decimals of at most 15
// significant digits; other exact numbers are text of their digits. Dates, date-times and
// times are date cells, except where the sheet would show them otherwise than the grid
// does in a workbook (.xls, .xlsx): before 01.03.1900, where its 1900 calendar is not the
// real one, and with a fourth fraction digit of a second (workbooks show milliseconds at
// most and would round 23:59:59.9999 into the next day); those are text cells of the
// grid's text. A null, an empty
// text and an empty blob are empty cells.
struct SheetCell {
  enum class Kind { Empty, Number, Text, Boolean, Date, DateTime, Time };
  Kind kind = Kind::Empty;
  double number = 0;    // Number; Boolean 0 or 1; date kinds: days since 30.12.1899
  std::string text;     // Text (UTF-8)
  bool millis = false;  // DateTime and Time: the value has milliseconds
  DateTime moment;      // the date kinds

  // workbookCalendar: the 1900 calendar of .xls and .xlsx (dates from 01.03.1900).
  static SheetCell of(const db::Value& v, bool workbookCalendar);
};

// Whether a double holds the decimal text exactly as a spreadsheet shows it: an integer of
// at most 2^53, or a decimal of at most 15 significant digits.
bool fitsDouble(std::string_view decimal);

}  // namespace klonar::formats
