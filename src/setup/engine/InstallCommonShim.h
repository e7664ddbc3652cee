#pragma once

// Temporary: the tag helpers and the copies of the installer core, until the shared
// library of the installer core is in the tree. Only the setup engine includes this.

#include <string>
#include <string_view>

namespace klonar::framework {
class Log;
}
namespace klonar::platform {
class FileSystem;
}

namespace klonar::setup::shim {

bool IsSectionLine(std::string_view line);
int SplitKeyValue(std::string_view line, std::string& key, std::string& value);
bool IsYes(std::string_view text);
std::string SubstTag(std::string_view text, std::string_view tag, std::string_view value);
std::string NameWithoutExt(std::string_view path);
bool EndsWithBackslash(std::string_view text);
std::string ChooseStr(bool flag, std::string_view a, std::string_view b);
void CopyFileWithProgress(platform::FileSystem& fs, const std::string& source,
                          const std::string& destination, framework::Log* bar);
void CopyDirectory(platform::FileSystem& fs, const std::string& source,
                   const std::string& destination, const std::string& subPath,
                   framework::Log& lines, framework::Log* bar);

}  // namespace klonar::setup::shim
