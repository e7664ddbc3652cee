#include "install_common/InstallTags.h"

#include "base/Text.h"
#include "base/WinPath.h"

namespace klonar::install {

std::string chooseText(bool flag, std::string_view a, std::string_view b) {
  return std::string(flag ? a : b);
}

std::string substituteTag(std::string_view text, std::string_view tag, std::string_view value) {
  std::string result(text);
  if (tag.empty()) return result;
  size_t pos = result.find(tag);
  while (pos != std::string::npos) {
    result.replace(pos, tag.size(), value);
    pos = result.find(tag, pos + value.size());
  }
  return result;
}

bool isYes(std::string_view text) {
  return text::trim(text) == "Y";
}

int splitKeyValue(std::string_view line, std::string& key, std::string& value) {
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return 0;
  key = text::trim(line.substr(0, eq));
  value = text::trim(line.substr(eq + 1));
  return static_cast<int>(eq) + 1;
}

bool isSectionLine(std::string_view line) {
  return line.find('[') != std::string_view::npos && line.find(']') != std::string_view::npos;
}

std::string nameWithoutExtension(std::string_view path) {
  std::string name = winpath::namePart(path);
  return substituteTag(name, winpath::extension(name), "");
}

bool endsWithBackslash(std::string_view text) {
  return winpath::endsWithBackslash(text);
}

}  // namespace klonar::install
