#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace klonar::framework {

// The key-list form of a settings section: lines of an identifier, "=" and a value. This
// is the settings store's in-memory key table (Ident up to 75 characters, Value_Ini up to
// 255): longer identifiers and values are cut to their first 75 or 255 characters.
class SectionKeys {
 public:
  static constexpr size_t kIdentLength = 75;
  static constexpr size_t kValueLength = 255;

  // Reads a section text: each line is split at its first "=" and both parts trimmed; a
  // line without "=" carries no key and is left out.
  static SectionKeys parse(std::string_view text);
  // The keys as lines "identifier=value" (both trimmed), each ended by CR LF.
  std::string text() const;

  // The value of the first key of that name (ignoring case), or nothing.
  std::optional<std::string> value(std::string_view ident) const;
  // Sets the first key of that name, or adds one at the end.
  void set(std::string_view ident, std::string_view value);
  void clear() { keys_.clear(); }
  bool empty() const { return keys_.empty(); }
  const std::vector<std::pair<std::string, std::string>>& keys() const { return keys_; }

 private:
  std::vector<std::pair<std::string, std::string>> keys_;
};

}  // namespace klonar::framework
