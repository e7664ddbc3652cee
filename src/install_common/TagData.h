#pragma once

#include <optional>
#include <string>
#include <vector>

namespace klonar::install {

// One variable tag and the real path or folder it stands for.
struct TagValue {
  std::string name;
  std::string value;
};

// Where the tag expansions take their values from. The setup engine implements it over its
// own fields and tables; every call reads the current state, so a change the engine makes
// shows in the next expansion.
class TagData {
 public:
  virtual ~TagData() = default;

  // "c:\" followed by the script's DefaultCatalogName: the value of "{INSTALLDIR}" in
  // expandBuiltInTags.
  virtual std::string defaultInstallDir() const = 0;
  // The database server's folder: the value of "{INTERBASEDIR}".
  virtual std::string interBaseDir() const = 0;
  // The user's shell folders: "{Program menu}", "{SturtUp}", "{Desktop}", "{Start Menu}".
  virtual std::string programsFolder() const = 0;
  virtual std::string startupFolder() const = 0;
  virtual std::string desktopFolder() const = 0;
  virtual std::string startMenuFolder() const = 0;

  // The defaults table of the directory variables (name, real path) in its order; nothing
  // while that table has not been filled yet.
  virtual std::optional<std::vector<TagValue>> defaultDirectories() const = 0;
  // The directory table of the installation-folders page (name, real path shown there) in
  // its order; nothing while it has not been filled yet.
  virtual std::optional<std::vector<TagValue>> gridDirectories() const = 0;
  // The menu-folder variables (name, real folder) in the order of "[FoldersMenu]".
  virtual std::vector<TagValue> menuFolders() const = 0;
};

}  // namespace klonar::install
