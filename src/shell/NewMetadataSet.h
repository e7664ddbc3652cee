#pragma once

#include <string>
#include <string_view>

namespace klonar::platform {
class FileSystem;
}

namespace klonar::shell {

// A new metadata database and, beside it, the settings store of the window and grid
// states: what a database entry needs before the designer can work on it. Either path is
// a file (the embedded engine) or host:path (a server).
struct NewMetadataSet {
  std::string metadata;
  // Empty: no settings store is made.
  std::string settings;

  // The settings store's place beside a metadata database: "_ini" added to the file's
  // name before its extension, in the same folder and on the same server
  // ("/data/klonar.fdb" -> "/data/klonar_ini.fdb", "srv:C:\DB\META.GDB" ->
  // "srv:C:\DB\META_ini.GDB"). "" for a blank path.
  static std::string settingsBeside(std::string_view metadata);

  // Creates both databases as that user. Nothing is overwritten: a local file that exists
  // is refused (Error, kind FileError) before either database is made. A failure of the
  // second leaves the first in place. Throws Error or db::DatabaseError.
  void create(const std::string& user, const std::string& password, platform::FileSystem& fs) const;
};

}  // namespace klonar::shell
