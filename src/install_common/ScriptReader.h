#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "install_common/InstallScript.h"

namespace klonar::platform {
class FileSystem;
}

namespace klonar::install {

// Reads an installation script by the reading rules of the format:
//  - everything from the first ";" of a line on is a comment; lines blank after that go;
//  - a section starts at a line whose trimmed text is one of the nine headers exactly and
//    ends at the next line holding both "[" and "]"; lines outside known sections are
//    skipped; a section met again replaces what its earlier occurrence gave
//    ("[General Information]" clears all twelve values first);
//  - entries split at their first "=", key and value trimmed; unknown keys and lines
//    without "=" are ignored; keys compare exactly;
//  - the first key of a record opens it, the last one closes it; a record never closed is
//    kept; a field key while no record of its section is open is an Error;
//  - GroupID, DialogsID, FolderGroupID and ShutCutsGroupID must be decimal 32-bit
//    integers (Error of kind ConvertError otherwise); the Y-flags are true exactly for a
//    trimmed "Y"; IsFile and TypeFile keep their first character.
class ScriptReader {
 public:
  // Cuts every line at its first ";" and removes the lines that are then blank (codes 0 to
  // 32 only). Other lines are not trimmed.
  static std::vector<std::string> cleanLines(std::vector<std::string> lines);
  // Reads the lines of a script (UTF-8, cleaned or not).
  static InstallScript read(const std::vector<std::string>& lines);
  // Reads the bytes of a script file (Windows-1251; lines end at CR LF, LF or CR).
  static InstallScript parse(std::string_view cp1251);
  // Reads the script file at a system path. Throws Error (kind FileError,
  // "Cannot open file " + path) when it cannot be read.
  static InstallScript load(const platform::FileSystem& fs, std::string_view path);
};

}  // namespace klonar::install
