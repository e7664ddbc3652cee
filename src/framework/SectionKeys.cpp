#include "framework/SectionKeys.h"

#include "base/Text.h"

namespace klonar::framework {
namespace {

std::string cut(std::string_view s, size_t n) {
  return text::left(text::trim(s), n);
}

}  // namespace

SectionKeys SectionKeys::parse(std::string_view text) {
  SectionKeys keys;
  for (const std::string& line : text::splitLines(text)) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    keys.keys_.emplace_back(cut(line.substr(0, eq), kIdentLength),
                            cut(line.substr(eq + 1), kValueLength));
  }
  return keys;
}

std::string SectionKeys::text() const {
  std::string out;
  for (const auto& [ident, value] : keys_)
    out += text::trim(ident) + "=" + text::trim(value) + "\r\n";
  return out;
}

std::optional<std::string> SectionKeys::value(std::string_view ident) const {
  for (const auto& [i, v] : keys_)
    if (text::sameText(i, text::trim(ident))) return v;
  return std::nullopt;
}

void SectionKeys::set(std::string_view ident, std::string_view value) {
  std::string i = cut(ident, kIdentLength);
  std::string v = cut(value, kValueLength);
  for (auto& [k, old] : keys_) {
    if (text::sameText(k, i)) {
      old = v;
      return;
    }
  }
  keys_.emplace_back(i, v);
}

}  // namespace klonar::framework
