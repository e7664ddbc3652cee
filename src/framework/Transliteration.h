#pragma once

#include <string>
#include <string_view>

namespace klonar::framework {

// The Latin form of a text for the server: every Cyrillic letter of Windows-1251 (codes
// 192 to 255, А to я) becomes one Latin letter by a fixed table; every other character
// (Ё, ё and the Ukrainian letters included) stays. One character always becomes one
// character, so lengths in characters are kept. Used for database user and role names and
// for the credentials of the settings store.
//
// The letters without a traditional one-letter form are written: Ъ, Ь -> J and ъ, ь -> j
// (they soften or separate like the j of Я -> J); Ы -> Y, ы -> y; ш, щ -> s (as Ш, Щ -> S).
std::string transliterate(std::string_view utf8);

}  // namespace klonar::framework
