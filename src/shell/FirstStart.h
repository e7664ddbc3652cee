#pragma once

#include <string>
#include <string_view>

namespace klonar::platform {
class FileSystem;
}

namespace klonar::shell {

// The embedded set-up of a data folder, what the first start offers when there is nothing
// to log in to: a metadata database "klonar.fdb" and a settings store "klonar_ini.fdb" in
// the folder, and a default entry naming them in the database list. The designer asks
// kQuestion after the login found no metadata database; klonar-cli init does it unasked.
class FirstStart {
 public:
  static constexpr const char* kQuestion =
      "Создать базу метаданных и хранилище настроек в папке данных программы?";
  static constexpr const char* kMetadataFile = "klonar.fdb";
  static constexpr const char* kSettingsFile = "klonar_ini.fdb";
  // The name of the entry written (column 1 of the list).
  static constexpr const char* kEntryName = "Локальная база";

  // The list file names no metadata database to log in to: it is missing, it has no
  // default entry with a path, or that path is a local file that does not exist. A
  // database on a server counts as existing (only a login can tell).
  static bool needed(const platform::FileSystem& fs, std::string_view listPath);

  struct Result {
    std::string metadata;  // the paths the entry names
    std::string settings;
    bool metadataCreated = false;  // false: the file was there and is used as it is
    bool settingsCreated = false;
  };
  // In folder (made when missing) creates the metadata database and the settings store as
  // that user, each unless its file is there already, and then rewrites the list file:
  // the entries it held stay, without their default mark (one naming the same metadata
  // database is replaced), and the new default entry (RootPath = the folder) comes last.
  // Each database is built under a partial name and renamed into place when whole, and the
  // list is replaced whole once both exist, so a set-up ended half-way leaves the folder
  // as a next one can finish. Throws Error or db::DatabaseError.
  static Result run(const std::string& folder, const std::string& listPath, const std::string& user,
                    const std::string& password, platform::FileSystem& fs);
};

}  // namespace klonar::shell
