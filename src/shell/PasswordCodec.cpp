#include "shell/PasswordCodec.h"

#include "base/Text.h"

namespace klonar::shell {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int indexOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string PasswordCodec::encodeBytes(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    size_t n = std::min<size_t>(3, bytes.size() - i);
    unsigned long v = 0;
    for (size_t k = 0; k < n; ++k)
      v |= static_cast<unsigned long>(static_cast<unsigned char>(bytes[i + k])) << (8 * k);
    for (size_t k = 0; k <= n; ++k)
      out += kAlphabet[(v >> (6 * k)) & 63];
    out.append(3 - n, '=');
  }
  return out;
}

std::string PasswordCodec::decodeBytes(std::string_view letters) {
  std::string out;
  for (size_t i = 0; i + 4 <= letters.size(); i += 4) {
    unsigned long v = 0;
    int k = 0;
    for (size_t j = 0; j < 4; ++j) {
      int idx = indexOf(letters[i + j]);
      if (idx < 0) continue;
      v |= static_cast<unsigned long>(idx) << (6 * k);
      ++k;
    }
    for (int b = 0; b < k - 1; ++b)
      out += static_cast<char>((v >> (8 * b)) & 0xFF);
  }
  return out;
}

std::string PasswordCodec::encode(std::string_view utf8) {
  return encodeBytes(text::toCp1251(utf8));
}

std::string PasswordCodec::decode(std::string_view letters) {
  return text::fromCp1251(decodeBytes(letters));
}

}  // namespace klonar::shell
