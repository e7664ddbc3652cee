#pragma once

#include <string>
#include <vector>

#include "db/ConnectionParams.h"

namespace klonar::db {
class Connection;
}
namespace klonar::platform {
class FileSystem;
}

namespace klonar::generation {

// The sample generation project of `make demo` and of the designer's "Пример проекта": a
// shop's database moving to its next version.
// - The old database: KINDS, GOODS (numbers, dates, a binary and a text blob, a column the
//   new version drops), CLIENTS (some in the archive) and OBSOLETE, with their rows.
// - The new database, empty: KINDS with a new column and its default, GOODS with a foreign
//   key to KINDS and a new column, CLIENTS, the change log CHANGES and an AUDIT table that
//   a trigger on GOODS fills.
// - Two scripts: before the copy a table and a procedure of the new version, after it the
//   new columns filled.
// - The project over them in the metadata database: its catalogue (OBSOLETE not used,
//   change-log triggers on GOODS, generators for GOODS and CLIENTS), two filters that take
//   the clients not in the archive, the two scripts, and an update folder.
// Everything lies in one folder: "old.fdb", "new.fdb", "scripts\" and "updates\".
class SampleProject {
 public:
  static constexpr const char* kName = "Пример: переход на новую версию";
  static constexpr const char* kScripts[] = {"before_copy.sql", "after_copy.sql"};

  // folder: native, or in the system's own form.
  explicit SampleProject(std::string folder);

  const std::string& folder() const { return folder_; }
  std::string oldDatabase() const;
  std::string newDatabase() const;
  std::string scriptFile(const std::string& name) const;
  std::string updateFolder() const;

  // The text of a script as the project stores it (UTF-8).
  static std::string scriptText(const std::string& name);
  // The statements that make each database: its tables, triggers and, in the old one, its
  // rows.
  static const std::vector<std::string>& oldDatabaseStatements();
  static const std::vector<std::string>& newDatabaseStatements();

  // The PROJECTID of this folder's sample in the metadata database (the project whose old
  // database is oldDatabase()); 0 when there is none.
  int find(db::Connection& metadata) const;
  // This folder's sample is there already, in the metadata database or on disk.
  bool exists(db::Connection& metadata, const platform::FileSystem& fs) const;

  // Builds the sample: the two databases (created as login; an earlier sample's are dropped
  // first, and one that cannot be dropped, being in use, ends the build with an Error
  // naming it), the scripts (Windows-1251) and, in one transaction, the project
  // rows. An earlier project of this folder's sample keeps its PROJECTID and its other
  // columns, its catalogue, filters and scripts are replaced; otherwise the project takes
  // the next free PROJECTID. New catalogue and script rows take the next free TABLEID and
  // SCRIPTFILEID. Returns the PROJECTID. Throws Error or db::DatabaseError.
  int build(db::Connection& metadata, const db::ConnectionParams& login,
            platform::FileSystem& fs) const;

 private:
  void buildDatabases(const db::ConnectionParams& login, platform::FileSystem& fs) const;
  void writeScripts(platform::FileSystem& fs) const;
  int writeProject(db::Connection& metadata) const;

  std::string folder_;
};

}  // namespace klonar::generation
