#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/Value.h"
#include "generation/DataPacketField.h"

// The values of an update file's rows as the file writes them (DataPacketField.h), read by
// the reader itself rather than the XML parser (DataPacketLexer.h says why).
namespace klonar::generation::packet {

// What the reading finds wrong with a packet: the reason, and the line when it is known (0:
// the line the parser stands on).
struct Mismatch {
  std::string reason;
  long long line = 0;
};
[[noreturn]] void mismatch(std::string reason, long long line = 0);

// The value of a ROW attribute as the file has it (still escaped, in the file's encoding)
// as a value of its field: integers, reals and exact numbers as numbers (an exact number
// with more digits than a 64-bit integer holds, a double-backed column's, as a real),
// strings as Windows-1251 text (UTF-8 where the file is UTF-8 or a reference names a
// character Windows-1251 lacks), dates and times, Booleans, blobs decoded from base64, or
// memos taken as the text itself where `memosAsText`. Empty when the text is not
// well-formed (a "<", a control character, a "&" that starts no reference, malformed
// UTF-8 in a UTF-8 file) or not of the field's form.
//
// As XML has it, each blank character of the text becomes a blank (CR LF one blank); the
// character references are those of XML and, besides, those of the control characters that
// our files write for a text's control characters.
std::optional<db::Value> fieldValue(const DataPacketField& field, std::string raw, bool utf8File,
                                    bool memosAsText);

// A decimal integer with an optional sign, blanks around it.
bool parseInteger(std::string_view s, std::int64_t& v);

}  // namespace klonar::generation::packet
