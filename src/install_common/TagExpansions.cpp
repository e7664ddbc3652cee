#include "install_common/TagExpansions.h"

#include <optional>
#include <vector>

#include "install_common/Tegs_Install.h"

namespace klonar::install {
namespace {

std::string expandVariables(const std::optional<std::vector<TagValue>>& table,
                            std::string_view skipName, std::string_view text,
                            std::string_view fallback) {
  std::string result;
  if (text != skipName && table) {
    result = std::string(text);
    for (const TagValue& v : *table)
      if (v.name != skipName) result = SubstTag(result, v.name, v.value);
  }
  return result.empty() ? std::string(fallback) : result;
}

}  // namespace

std::string TagExpansions::ExpandBuiltInTags(std::string_view text) const {
  std::string s = SubstTag(text, "{INSTALLDIR}", data_.defaultInstallDir());
  return SubstTag(s, "{INTERBASEDIR}", data_.interBaseDir());
}

std::string TagExpansions::ExpandDirTags(std::string_view skipName, std::string_view text,
                                         std::string_view fallback) const {
  return expandVariables(data_.defaultDirectories(), skipName, text, fallback);
}

std::string TagExpansions::ExpandGridDirTags(std::string_view skipName, std::string_view text,
                                             std::string_view fallback) const {
  return expandVariables(data_.gridDirectories(), skipName, text, fallback);
}

std::string TagExpansions::ExpandProgramMenuTag(std::string_view text) const {
  return SubstTag(text, "{Program menu}", data_.programsFolder());
}

std::string TagExpansions::ExpandShortcutPath(std::string_view name) const {
  std::string s = std::string(name) + ".lnk";
  for (const TagValue& folder : data_.menuFolders())
    s = SubstTag(s, folder.name, folder.value);
  s = SubstTag(s, "{SturtUp}", data_.startupFolder());
  s = SubstTag(s, "{Desktop}", data_.desktopFolder());
  return SubstTag(s, "{Start Menu}", data_.startMenuFolder());
}

}  // namespace klonar::install
