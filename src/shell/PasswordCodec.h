#pragma once

#include <string>
#include <string_view>

namespace klonar::shell {

// The encoding of the saved-login file's values. It works on the Windows-1251 bytes of the
// text with a 64-letter alphabet ("A"-"Z", "a"-"z", "0"-"9", "+", "/"; "=" pads), but in the
// program's own bit order: each group of three bytes b1 b2 b3 forms b1 + 256*b2 + 65536*b3
// and is written as the four 6-bit groups from the lowest up, so "abc" gives "hJ2Y", "ab"
// "hJG=" and "a" "hB==". Files written by the program are read back with the same order.
// It is an encoding, not a protection.
class PasswordCodec {
 public:
  // The letters of a text (UTF-8 in, Windows-1251 bytes encoded).
  static std::string encode(std::string_view utf8);
  // The text of letters taken four at a time: each letter of the alphabet adds its 6 bits
  // (the first lowest), "=" and any other character add nothing; a group with k such
  // letters gives k-1 bytes; a trailing group of fewer than four characters is ignored.
  static std::string decode(std::string_view letters);
  // As encode and decode, on bytes.
  static std::string encodeBytes(std::string_view bytes);
  static std::string decodeBytes(std::string_view letters);
};

}  // namespace klonar::shell
