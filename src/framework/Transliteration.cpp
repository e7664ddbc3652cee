#include "framework/Transliteration.h"

namespace klonar::framework {
namespace {

// Latin letters for А..Я (U+0410..U+042F) and а..я (U+0430..U+044F), in alphabet order.
constexpr char kUpper[] = "ABVGDEGZIYKLMNOPRSTUFHCCSSJYJEUJ";
constexpr char kLower[] = "abvgdegzijklmnoprstufhccssjyjeuj";
static_assert(sizeof kUpper == 33 && sizeof kLower == 33);

}  // namespace

std::string transliterate(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char b0 = static_cast<unsigned char>(utf8[i]);
    if ((b0 == 0xD0 || b0 == 0xD1) && i + 1 < utf8.size()) {
      unsigned char b1 = static_cast<unsigned char>(utf8[i + 1]);
      unsigned cp = ((b0 & 0x1Fu) << 6) | (b1 & 0x3Fu);
      if ((b1 & 0xC0) == 0x80 && cp >= 0x410 && cp <= 0x44F) {
        out += cp < 0x430 ? kUpper[cp - 0x410] : kLower[cp - 0x430];
        ++i;
        continue;
      }
    }
    out += static_cast<char>(b0);
  }
  return out;
}

}  // namespace klonar::framework
