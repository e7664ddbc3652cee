#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace klonar::db {
class Connection;
class DataSet;
}  // namespace klonar::db

namespace klonar::designer {

// The tables of an installation project in the metadata database, and the project list.
enum class SetupTable {
  Project,        // PROJECT: the project list of the selection
  GeneralInfo,    // GENERALINFO: at most one row per project
  GroupSetup,     // GROUPSETUP: per project
  CopyFiles,      // COPYFILES: per project and group
  DirectoryInst,  // DIRECTORYINST: per project
  TypeDirInst,    // TYPEDIRINST: catalogue
  FoldersMenu,    // FOLDERSMENU: per project and group
  Shortcuts,      // SHUTCUTS: per project and group
  IniFiles,       // INIFILES: per project and group
  Modules,        // MODULES: catalogue
  FilesModule,    // FILESMODULE: per module
  SetupModules,   // SETSMODULS: per project
  Dialogs,        // DIALOGS: catalogue
  SetupDialogs,   // SETUPDIALOGS: per project
};

// Where the defaults of a new row come from. The datasets named here must outlive the
// dataset the rules are attached to.
struct SetupRowSources {
  // The selected project's identifier.
  std::function<std::int64_t()> selectedProject;
  // The group list whose current row a per-group row belongs to (and DIRECTORYINST takes
  // its project from).
  db::DataSet* group = nullptr;
  // The module list whose current row a FILESMODULE row belongs to (refused like a
  // per-group row when it has none, with "Не выбран модуль").
  db::DataSet* module = nullptr;
};

// The rules every dataset over an installation table follows: its rows, its key, the
// number and defaults of a new row, and sending each change to the server at once.
class SetupTables {
 public:
  static const char* tableName(SetupTable table);
  // The rows a window shows, before any ORDER BY of its own: the whole table for the
  // catalogues, else the rows of ":PROJECTID", of ":PROJECTID" and ":GROUPSETUPID", or
  // of ":MODULEID".
  static std::string baseQuery(SetupTable table);
  // The part of the base query after its select list: " from TABLE[ where SCOPE]".
  static std::string rowsClause(SetupTable table);
  // The columns that identify a row.
  static std::vector<std::string> keyFields(SetupTable table);
  // The columns a row must have before it is posted.
  static std::vector<std::string> requiredFields(SetupTable table);
  // The numbered column ("" for tables whose rows get no number).
  static const char* numberField(SetupTable table);
  // True for the tables whose dataset reads its rows again after each post (GENERALINFO,
  // PROJECT, DIRECTORYINST, SETUPDIALOGS, SETSMODULS, TYPEDIRINST).
  static bool refreshesAfterPost(SetupTable table);
  // True for the tables whose rows belong to a group.
  static bool perGroup(SetupTable table);

  // The number of a new row: the current maximum of its range plus one, 1 for an empty
  // range, read from the database now (nothing reserves it). The range is the rows of the
  // project (GROUPSETUP), of the project and group (COPYFILES, SHUTCUTS, INIFILES), of the
  // module (FILESMODULE), or the whole table (MODULES, TYPEDIRINST, DIALOGS, SETSMODULS).
  // Throws Error for a table without numbers.
  static int nextNumber(db::Connection& connection, SetupTable table, std::int64_t projectId,
                        std::int64_t groupId = 0, std::int64_t moduleId = 0);

  // Sets the scope parameters that the dataset's query has (PROJECTID, GROUPSETUPID,
  // MODULEID).
  static void setScope(db::DataSet& dataSet, std::int64_t projectId, std::int64_t groupId = 0,
                       std::int64_t moduleId = 0);

  // Binds the rules to a dataset on the metadata connection: the base query when it has
  // none yet, the update table and key, the required columns (on every open), the number
  // and defaults of a new row, and after each post and delete the apply-after-change
  // routine (a rejected change rolls back the dataset's pending changes and ends with
  // Abort); the tables that say so then read their rows again. A new per-group row while
  // the group list has no current row is refused with Error "Не выбрана группа
  // установки". The dataset's onNewRecord, afterOpen, afterPost, afterDelete and
  // beforeInsert hooks are taken.
  static void attach(db::DataSet& dataSet, SetupTable table, SetupRowSources sources);
};

}  // namespace klonar::designer
