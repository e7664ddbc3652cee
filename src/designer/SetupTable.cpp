#include "designer/SetupTable.h"

#include "base/Error.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Statement.h"

namespace klonar::designer {
namespace {

// The rows a new number is the maximum of.
enum class Range { None, Project, ProjectGroup, Module, Whole };

struct TableDef {
  SetupTable table;
  const char* name;
  const char* scope;  // the WHERE clause of the base query
  std::vector<std::string> key;
  std::vector<std::string> required;
  const char* number;
  Range range;
  bool refresh;
  bool perGroup;
};

const char* const kProject = "PROJECTID = :PROJECTID";
const char* const kProjectGroup = "PROJECTID = :PROJECTID and GROUPSETUPID = :GROUPSETUPID";

const std::vector<TableDef>& definitions() {
  static const std::vector<TableDef> defs = {
      {SetupTable::Project,
       "PROJECT",
       "",
       {"PROJECTID"},
       {"PROJECTID"},
       "PROJECTID",
       Range::Whole,
       true,
       false},
      {SetupTable::GeneralInfo,
       "GENERALINFO",
       kProject,
       {"PROJECTID"},
       {"PROJECTID"},
       "",
       Range::None,
       true,
       false},
      {SetupTable::GroupSetup,
       "GROUPSETUP",
       kProject,
       {"PROJECTID", "GROUPSETUPID"},
       {"GROUPSETUPID", "PROJECTID"},
       "GROUPSETUPID",
       Range::Project,
       false,
       false},
      {SetupTable::CopyFiles,
       "COPYFILES",
       kProjectGroup,
       {"PROJECTID", "GROUPSETUPID", "COPYFILESID"},
       {"GROUPSETUPID", "PROJECTID", "COPYFILESID"},
       "COPYFILESID",
       Range::ProjectGroup,
       false,
       true},
      {SetupTable::DirectoryInst,
       "DIRECTORYINST",
       kProject,
       {"PROJECTID", "VALUENAME"},
       {"VALUENAME", "PROJECTID"},
       "",
       Range::None,
       true,
       false},
      {SetupTable::TypeDirInst,
       "TYPEDIRINST",
       "",
       {"TYPEDIRINSTID"},
       {"TYPEDIRINSTID"},
       "TYPEDIRINSTID",
       Range::Whole,
       true,
       false},
      {SetupTable::FoldersMenu,
       "FOLDERSMENU",
       kProjectGroup,
       {"PROJECTID", "GROUPSETUPID", "FOLDERVALUENAME"},
       {"GROUPSETUPID", "PROJECTID", "FOLDERVALUENAME"},
       "",
       Range::None,
       false,
       true},
      {SetupTable::Shortcuts,
       "SHUTCUTS",
       kProjectGroup,
       {"PROJECTID", "GROUPSETUPID", "SHUTCUTID"},
       {"GROUPSETUPID", "PROJECTID", "SHUTCUTID"},
       "SHUTCUTID",
       Range::ProjectGroup,
       false,
       true},
      {SetupTable::IniFiles,
       "INIFILES",
       kProjectGroup,
       {"PROJECTID", "GROUPSETUPID", "INIFILESID"},
       {"INIFILESID", "GROUPSETUPID", "PROJECTID"},
       "INIFILESID",
       Range::ProjectGroup,
       false,
       true},
      {SetupTable::Modules,
       "MODULES",
       "",
       {"MODULEID"},
       {"MODULEID", "MODULENAME"},
       "MODULEID",
       Range::Whole,
       false,
       false},
      {SetupTable::FilesModule,
       "FILESMODULE",
       "MODULEID = :MODULEID",
       {"MODULEID", "FILESMODULEID"},
       {"MODULEID", "FILESMODULEID"},
       "FILESMODULEID",
       Range::Module,
       false,
       false},
      {SetupTable::SetupModules,
       "SETSMODULS",
       kProject,
       {"MODUL_ID"},
       {"MODUL_ID"},
       "MODUL_ID",
       Range::Whole,
       true,
       false},
      {SetupTable::Dialogs,
       "DIALOGS",
       "",
       {"DIAGOGSID"},
       {"DIAGOGSID"},
       "DIAGOGSID",
       Range::Whole,
       false,
       false},
      {SetupTable::SetupDialogs,
       "SETUPDIALOGS",
       kProject,
       {"PROJECTID", "DIAGOGSID"},
       {"PROJECTID", "DIAGOGSID"},
       "",
       Range::None,
       true,
       false},
  };
  return defs;
}

const TableDef& definition(SetupTable table) {
  for (const TableDef& d : definitions())
    if (d.table == table) return d;
  throw Error("Unknown installation table");
}

// An integer of the current row of a list; 0 when the list is closed, empty or null there.
std::int64_t currentInt(db::DataSet* list, const char* field) {
  if (!list || !list->isActive() || list->isEmpty()) return 0;
  const db::Field& f = list->field(field);
  return f.isNull() ? 0 : f.asInt();
}

bool hasCurrentRow(db::DataSet* list) {
  return list && list->isActive() && !list->isEmpty();
}

void markRequired(db::DataSet& ds, const TableDef& def) {
  for (const std::string& name : def.required)
    if (db::Field* f = ds.findField(name)) f->setRequired(true);
}

void fillNewRow(db::DataSet& ds, const TableDef& def, const SetupRowSources& src) {
  auto selected = [&] { return src.selectedProject ? src.selectedProject() : 0; };
  auto set = [&](const char* field, std::int64_t v) { ds.field(field).setInt(v); };
  db::Connection& conn = *ds.connection();
  switch (def.table) {
    case SetupTable::Project:
      // As the generation window numbers a new project: the largest number plus one.
      set(def.number, SetupTables::nextNumber(conn, def.table, 0));
      break;
    case SetupTable::GeneralInfo:
    case SetupTable::SetupDialogs:
      set("PROJECTID", selected());
      break;
    case SetupTable::GroupSetup:
      set("GROUPSETUPID", SetupTables::nextNumber(conn, def.table, selected()));
      set("PROJECTID", selected());
      ds.field("TYPYCALSETUP").setText("N");
      ds.field("MINIMALSETUP").setText("N");
      break;
    case SetupTable::CopyFiles:
    case SetupTable::Shortcuts:
    case SetupTable::IniFiles:
    case SetupTable::FoldersMenu: {
      std::int64_t group = currentInt(src.group, "GROUPSETUPID");
      std::int64_t project = currentInt(src.group, "PROJECTID");
      if (*def.number) set(def.number, SetupTables::nextNumber(conn, def.table, project, group));
      set("GROUPSETUPID", group);
      set("PROJECTID", project);
      break;
    }
    case SetupTable::DirectoryInst:
      // The group list shows the selected project's groups; without any the selection
      // itself names the project.
      set("PROJECTID", hasCurrentRow(src.group) ? currentInt(src.group, "PROJECTID") : selected());
      break;
    case SetupTable::TypeDirInst:
      set(def.number, SetupTables::nextNumber(conn, def.table, 0));
      ds.field("ISFILE").setText("Y");
      break;
    case SetupTable::Modules:
    case SetupTable::Dialogs:
      set(def.number, SetupTables::nextNumber(conn, def.table, 0));
      break;
    case SetupTable::FilesModule: {
      std::int64_t module = currentInt(src.module, "MODULEID");
      set(def.number, SetupTables::nextNumber(conn, def.table, 0, 0, module));
      set("MODULEID", module);
      break;
    }
    case SetupTable::SetupModules:
      set(def.number, SetupTables::nextNumber(conn, def.table, 0));
      set("PROJECTID", selected());
      break;
  }
}

}  // namespace

const char* SetupTables::tableName(SetupTable table) {
  return definition(table).name;
}

std::string SetupTables::baseQuery(SetupTable table) {
  return (table == SetupTable::Project ? "select PROJECTID, NAMEPROJECT, PROJECTFILENAME"
                                       : "select *") +
         rowsClause(table);
}

std::string SetupTables::rowsClause(SetupTable table) {
  const TableDef& d = definition(table);
  std::string sql = std::string(" from ") + d.name;
  if (*d.scope) sql += std::string(" where ") + d.scope;
  return sql;
}

std::vector<std::string> SetupTables::keyFields(SetupTable table) {
  return definition(table).key;
}

std::vector<std::string> SetupTables::requiredFields(SetupTable table) {
  return definition(table).required;
}

const char* SetupTables::numberField(SetupTable table) {
  return definition(table).number;
}

bool SetupTables::refreshesAfterPost(SetupTable table) {
  return definition(table).refresh;
}

bool SetupTables::perGroup(SetupTable table) {
  return definition(table).perGroup;
}

int SetupTables::nextNumber(db::Connection& connection, SetupTable table, std::int64_t projectId,
                            std::int64_t groupId, std::int64_t moduleId) {
  const TableDef& d = definition(table);
  std::string sql = std::string("select max(") + d.number + ") from " + d.name;
  switch (d.range) {
    case Range::None:
      throw Error(std::string("Строки таблицы ") + d.name + " не нумеруются");
    case Range::Project:
      sql += " where PROJECTID = :PROJECTID";
      break;
    case Range::ProjectGroup:
      sql += " where PROJECTID = :PROJECTID and GROUPSETUPID = :GROUPSETUPID";
      break;
    case Range::Module:
      sql += " where MODULEID = :MODULEID";
      break;
    case Range::Whole:
      break;
  }
  db::Statement st(connection);
  st.prepare(sql);
  if (st.hasParam("PROJECTID")) st.setParam("PROJECTID", db::Value::integer(projectId));
  if (st.hasParam("GROUPSETUPID")) st.setParam("GROUPSETUPID", db::Value::integer(groupId));
  if (st.hasParam("MODULEID")) st.setParam("MODULEID", db::Value::integer(moduleId));
  st.execute();
  std::int64_t max = 0;
  if (st.fetch() && !st.value(0).isNull()) max = st.value(0).toInt();
  st.close();
  return static_cast<int>(max + 1);
}

void SetupTables::setScope(db::DataSet& dataSet, std::int64_t projectId, std::int64_t groupId,
                           std::int64_t moduleId) {
  if (dataSet.hasParam("PROJECTID")) dataSet.setParam("PROJECTID", db::Value::integer(projectId));
  if (dataSet.hasParam("GROUPSETUPID"))
    dataSet.setParam("GROUPSETUPID", db::Value::integer(groupId));
  if (dataSet.hasParam("MODULEID")) dataSet.setParam("MODULEID", db::Value::integer(moduleId));
}

void SetupTables::attach(db::DataSet& dataSet, SetupTable table, SetupRowSources sources) {
  const TableDef& def = definition(table);
  if (dataSet.commandText().empty()) dataSet.setCommandText(baseQuery(table));
  dataSet.setUpdateTable(def.name);
  dataSet.setKeyFields(def.key);
  dataSet.afterOpen = [&def](db::DataSet& ds) { markRequired(ds, def); };
  dataSet.beforeInsert = [&def, sources](db::DataSet&) {
    if (def.perGroup && !hasCurrentRow(sources.group)) throw Error("Не выбрана группа установки");
    if (def.table == SetupTable::FilesModule && !hasCurrentRow(sources.module))
      throw Error("Не выбран модуль");
  };
  dataSet.onNewRecord = [&def, sources](db::DataSet& ds) { fillNewRow(ds, def, sources); };
  dataSet.afterPost = [&def](db::DataSet& ds) {
    db::applyAfterChange(ds);
    if (def.refresh) {
      ds.refresh();
      markRequired(ds, def);
    }
  };
  dataSet.afterDelete = [](db::DataSet& ds) { db::applyAfterChange(ds); };
}

}  // namespace klonar::designer
