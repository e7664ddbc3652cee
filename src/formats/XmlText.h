#pragma once

#include <string>
#include <string_view>

namespace klonar::formats {

// UTF-8 text as XML character data or an attribute value: & < > (and " in attributes)
// escaped, CR always as a character reference (a parser would turn it into LF), LF and TAB
// as references in attributes. XML 1.0 has no other control characters: with excelEscapes
// they are written as the workbooks' _xHHHH_ (and a literal "_x" before four hex digits as
// _x005F_x), else they are left out.
std::string xmlText(std::string_view utf8, bool attribute = false, bool excelEscapes = false);

}  // namespace klonar::formats
