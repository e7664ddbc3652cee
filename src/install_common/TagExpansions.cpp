#include "install_common/TagExpansions.h"

#include <optional>
#include <vector>

#include "install_common/InstallTags.h"

namespace klonar::install {
namespace {

std::string expandVariables(const std::optional<std::vector<TagValue>>& table,
                            std::string_view skipName, std::string_view text,
                            std::string_view fallback) {
  std::string result;
  if (text != skipName && table) {
    result = std::string(text);
    for (const TagValue& v : *table)
      if (v.name != skipName) result = substituteTag(result, v.name, v.value);
  }
  return result.empty() ? std::string(fallback) : result;
}

}  // namespace

std::string TagExpansions::expandBuiltInTags(std::string_view text) const {
  std::string s = substituteTag(text, "{INSTALLDIR}", data_.defaultInstallDir());
  return substituteTag(s, "{INTERBASEDIR}", data_.interBaseDir());
}

std::string TagExpansions::expandDirectoryTags(std::string_view skipName, std::string_view text,
                                               std::string_view fallback) const {
  return expandVariables(data_.defaultDirectories(), skipName, text, fallback);
}

std::string TagExpansions::expandGridDirectoryTags(std::string_view skipName, std::string_view text,
                                                   std::string_view fallback) const {
  return expandVariables(data_.gridDirectories(), skipName, text, fallback);
}

std::string TagExpansions::expandProgramMenuTag(std::string_view text) const {
  return substituteTag(text, "{Program menu}", data_.programsFolder());
}

std::string TagExpansions::expandShortcutPath(std::string_view name) const {
  std::string s = std::string(name) + ".lnk";
  for (const TagValue& folder : data_.menuFolders())
    s = substituteTag(s, folder.name, folder.value);
  s = substituteTag(s, "{SturtUp}", data_.startupFolder());
  s = substituteTag(s, "{Desktop}", data_.desktopFolder());
  return substituteTag(s, "{Start Menu}", data_.startMenuFolder());
}

}  // namespace klonar::install
