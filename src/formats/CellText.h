#pragma once

#include <string>

#include "db/Value.h"

namespace klonar::formats {

// The shortest decimal text that reads back as the same double ("0.30000000000000004",
// "1.7976931348623157e+308", "5e-324"), "." as the separator; an exponent only where it is
// shorter than the plain digits.
std::string shortestDouble(double v);

// A value as the text forms of the exports write it: the program's text as the grid shows
// it, except that doubles carry the shortest digits that read back as the same double and
// times carry their fraction of a second (".zzz", or ".zzzz" where the value has
// ten-thousandths). Empty for null.
std::string cellText(const db::Value& v);

// ISO 8601 forms: "yyyy-mm-dd" for a date, "hh:mm:ss[.zzz[z]]" for a time,
// "yyyy-mm-ddThh:mm:ss[.fff[f]]" for a timestamp (its time left out at midnight when
// dateOnlyAtMidnight).
std::string isoDate(const DateTime& d);
std::string isoTime(const DateTime& t);
std::string isoTimestamp(const DateTime& t);

// ".zzz" or ".zzzz" of a time that is not a whole second, else "".
std::string fractionText(const DateTime& t);

}  // namespace klonar::formats
