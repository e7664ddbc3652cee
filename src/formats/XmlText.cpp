#include "formats/XmlText.h"

#include <cctype>
#include <cstdio>

namespace klonar::formats {

namespace {

bool isHex4(std::string_view s, size_t i) {
  if (i + 4 > s.size()) return false;
  for (size_t k = i; k < i + 4; ++k)
    if (!std::isxdigit(static_cast<unsigned char>(s[k]))) return false;
  return true;
}

}  // namespace

std::string xmlText(std::string_view s, bool attribute, bool excelEscapes) {
  std::string out;
  out.reserve(s.size() + 8);
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += attribute ? "&quot;" : "\"";
        break;
      case '\r':
        out += "&#13;";
        break;
      case '\n':
        out += attribute ? "&#10;" : "\n";
        break;
      case '\t':
        out += attribute ? "&#9;" : "\t";
        break;
      case '_':
        out += excelEscapes && s.substr(i + 1, 1) == "x" && isHex4(s, i + 2) ? "_x005F_" : "_";
        break;
      default:
        if (c < 0x20) {
          if (!excelEscapes) break;
          char buf[8];
          std::snprintf(buf, sizeof buf, "_x%04X_", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

}  // namespace klonar::formats
