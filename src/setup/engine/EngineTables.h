#pragma once

#include "db/DataSet.h"

namespace klonar::setup {

// The setup engine's in-memory tables. Every table keeps its records in the order they
// were appended; a string field keeps at most its width in characters (a longer value is
// cut without a message). The tables are closed and empty until a section reader or an
// engine operation opens them (open() empties a table). A record still open when the
// table is stepped through or another record is appended is stored first.
class EngineTables {
 public:
  EngineTables();
  EngineTables(const EngineTables&) = delete;
  EngineTables& operator=(const EngineTables&) = delete;

  // Opens (and so empties) a table.
  static void open(db::DataSet& table);

  // GroupSetupName (150), GroupSetupID, TypycalSetup, MinimalSetup, Checked. A new record
  // starts with Checked true (startChecked).
  db::DataSet mtGroups;
  // Source (255).
  db::DataSet mtModuls;
  // Source (255), Dest (255), GroupID, IsFile (1).
  db::DataSet mtFiles;
  // ID.
  db::DataSet mtDialogs;
  // GroupID, ValueName (75), FolderName (255), RealFolderName (1024).
  db::DataSet mtFoldersMenu;
  // GroupID, ShutCutName (255), ShutCutRunFile (255).
  db::DataSet mtShutCut;
  // ValueName (75), LabelNameDir (255), DirectoryName (255), Ext (150), IsFile (1),
  // RealPath (1024). The directory page's grid shows it (dsDirInst).
  db::DataSet mtDirInst;
  // ValueName (75), RealPath (1024): the paths the directory tags expand to.
  db::DataSet mtDefDirInst;
  // FileFrom (1024), FileTo (1024), IsFile (1): the copy list.
  db::DataSet mtSetupInfo;
  // GroupID, IniFileName (255), LocationScript (1024).
  db::DataSet mtGen_IniFiles;
  // FileName (1024): the installed targets.
  db::DataSet mtUninstall;

 private:
  static void startChecked(db::DataSet& table);
};

// Record helpers over the tables (text fields as UTF-8).
std::string fieldText(db::DataSet& table, std::string_view field);
long long fieldInt(db::DataSet& table, std::string_view field);
bool fieldBool(db::DataSet& table, std::string_view field);
// Calls f for every record from the first, in order; a closed table has none.
template <typename F>
void forEachRecord(db::DataSet& table, F f) {
  if (!table.isActive()) return;
  table.first();
  for (int i = 0; i < table.recordCount(); ++i) {
    table.setRecNo(i + 1);
    f();
  }
}
// Number of records; 0 for a closed table.
int recordCount(db::DataSet& table);

}  // namespace klonar::setup
