#pragma once

#include <string>
#include <string_view>

namespace klonar::formats {

// The bytes of a UTF-8 text in the file's encoding: unchanged for UTF-8; for Windows-1251,
// each character in its byte. A character Windows-1251 lacks throws Error (kind
// ConvertError) naming `where` and the character, so that no value is silently changed.
std::string encodeText(std::string_view utf8, bool utf8Out, const std::string& where);

// "строка 5, столбец NAME": where a value stands, for messages (rows from 1, the header
// not counted).
std::string cellPlace(long long row, const std::string& column);

}  // namespace klonar::formats
