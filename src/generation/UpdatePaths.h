#pragma once

#include <string>
#include <string_view>

namespace klonar::generation {

// Where the update files of a project go, from its NEWUPDATEDIRECTORY (any path of the
// system's own form; an empty one makes every path relative).
struct UpdatePaths {
  explicit UpdatePaths(std::string_view updateDirectory);

  // directoryForm(directoryForm(dir) + "Tables"): "C:\Upd" gives "C:\Upd\Tables\".
  std::string folder() const;
  // folder() + table + ".xml".
  std::string updateFile(std::string_view table) const;
  // directoryForm(dir) + "NameTables.xml".
  std::string tableListFile() const;

 private:
  std::string directory_;  // in its directory form
};

}  // namespace klonar::generation
