#pragma once

#include <string>
#include <string_view>

namespace klonar::platform {

class FileSystem;

// What a shell link (.lnk) starts. Paths are in the system's own form and are stored as
// they stand; empty texts are left out of the file.
struct ShellLink {
  std::string targetPath;
  std::string arguments;
  std::string description;
  std::string workingFolder;
};

// The bytes of a shell link in the MS-SHLLINK format: the header, a link info with the
// target as local base path (in Windows-1251 and in UTF-16), and the string data
// (description, working folder, arguments) in UTF-16.
std::string shellLinkBytes(const ShellLink& link);

// Creates or overwrites the link file (a system path). The folder of the file is not
// created. Throws Error (kind FileError) with the system's reason when the file cannot be
// written.
void writeShellLink(FileSystem& fs, std::string_view linkFile, const ShellLink& link);

}  // namespace klonar::platform
