#include "formats/TextEncoding.h"

#include "base/Error.h"
#include "base/Text.h"

namespace klonar::formats {

std::string encodeText(std::string_view utf8, bool utf8Out, const std::string& where) {
  if (utf8Out) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    char32_t cp = 0;
    size_t n = text::decodeUtf8(utf8, i, cp);
    int b = n ? text::cp1251ByteOf(cp) : -1;
    if (b < 0) {
      std::string shown = n ? std::string(utf8.substr(i, n)) : "?";
      throw Error(ErrorKind::Convert, "Значение (" + where + ") содержит символ «" + shown +
                                          "», которого нет в кодировке Windows-1251; "
                                          "выберите кодировку UTF-8 или другой формат");
    }
    out += static_cast<char>(b);
    i += n;
  }
  return out;
}

std::string cellPlace(long long row, const std::string& column) {
  return "строка " + std::to_string(row) + ", столбец " + column;
}

}  // namespace klonar::formats
