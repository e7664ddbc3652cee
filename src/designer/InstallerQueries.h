#pragma once

#include <cstdint>
#include <memory>

namespace klonar::db {
class Connection;
class DataSet;
}  // namespace klonar::db

namespace klonar::designer {

// The read-only queries of one installer build, each filtered by the project's identifier
// and none ordered (the database's order is the script's order). A query opens on its
// first use; opening throws DatabaseError. The connection must outlive the object.
class InstallerQueries {
 public:
  InstallerQueries(db::Connection& metadata, std::int64_t projectId);
  ~InstallerQueries();
  InstallerQueries(const InstallerQueries&) = delete;
  InstallerQueries& operator=(const InstallerQueries&) = delete;

  // The project's GENERALINFO row (all columns).
  db::DataSet& generalInfo() { return open(*generalInfo_); }
  // Every SETSMODULS row of the project with SOURCEFULENAME of each file of its module:
  // one row per selected module and file, one with a null name for a module without files.
  db::DataSet& moduleFiles() { return open(*moduleFiles_); }
  // Every COPYFILES row of the project with ISFILE of its type (null without a type).
  db::DataSet& copyFiles() { return open(*copyFiles_); }
  db::DataSet& foldersMenu() { return open(*foldersMenu_); }
  db::DataSet& groups() { return open(*groups_); }
  db::DataSet& shortcuts() { return open(*shortcuts_); }
  db::DataSet& dialogs() { return open(*dialogs_); }
  // Every DIRECTORYINST row of the project with ISFILE and EXT of its type.
  db::DataSet& directories() { return open(*directories_); }
  db::DataSet& iniFiles() { return open(*iniFiles_); }

 private:
  static db::DataSet& open(db::DataSet& query);
  std::unique_ptr<db::DataSet> make(const char* sql, std::int64_t projectId);

  db::Connection& metadata_;
  std::unique_ptr<db::DataSet> generalInfo_, moduleFiles_, copyFiles_, foldersMenu_, groups_,
      shortcuts_, dialogs_, directories_, iniFiles_;
};

}  // namespace klonar::designer
