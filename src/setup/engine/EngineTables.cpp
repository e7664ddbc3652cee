#include "setup/engine/EngineTables.h"

namespace klonar::setup {
namespace {

using db::ColumnInfo;
using db::FieldType;

ColumnInfo str(const char* name, int width) {
  return ColumnInfo{
      .name = name, .type = FieldType::VarChar, .size = width, .encoding = db::Encoding::Utf8};
}

ColumnInfo integer(const char* name) {
  return ColumnInfo{.name = name, .type = FieldType::Integer};
}

ColumnInfo boolean(const char* name) {
  return ColumnInfo{.name = name, .type = FieldType::Boolean};
}

void define(db::DataSet& table, std::initializer_list<ColumnInfo> fields) {
  for (const ColumnInfo& f : fields)
    table.addField(f);
}

}  // namespace

EngineTables::EngineTables() {
  define(mtGroups, {str("GroupSetupName", 150), integer("GroupSetupID"), boolean("TypycalSetup"),
                    boolean("MinimalSetup"), boolean("Checked")});
  mtGroups.onNewRecord = &EngineTables::startChecked;
  define(mtModuls, {str("Source", 255)});
  define(mtFiles, {str("Source", 255), str("Dest", 255), integer("GroupID"), str("IsFile", 1)});
  define(mtDialogs, {integer("ID")});
  define(mtFoldersMenu, {integer("GroupID"), str("ValueName", 75), str("FolderName", 255),
                         str("RealFolderName", 1024)});
  define(mtShutCut, {integer("GroupID"), str("ShutCutName", 255), str("ShutCutRunFile", 255)});
  define(mtDirInst, {str("ValueName", 75), str("LabelNameDir", 255), str("DirectoryName", 255),
                     str("Ext", 150), str("IsFile", 1), str("RealPath", 1024)});
  define(mtDefDirInst, {str("ValueName", 75), str("RealPath", 1024)});
  define(mtSetupInfo, {str("FileFrom", 1024), str("FileTo", 1024), str("IsFile", 1)});
  define(mtGen_IniFiles,
         {integer("GroupID"), str("IniFileName", 255), str("LocationScript", 1024)});
  define(mtUninstall, {str("FileName", 1024)});
}

void EngineTables::open(db::DataSet& table) {
  table.createDataSet();
}

void EngineTables::startChecked(db::DataSet& table) {
  table.field("Checked").setValue(db::Value::boolean(true));
}

std::string fieldText(db::DataSet& table, std::string_view field) {
  const db::Value& v = table.field(field).value();
  return v.isNull() ? std::string() : v.text();
}

long long fieldInt(db::DataSet& table, std::string_view field) {
  const db::Value& v = table.field(field).value();
  return v.isNull() ? 0 : v.toInt();
}

bool fieldBool(db::DataSet& table, std::string_view field) {
  const db::Value& v = table.field(field).value();
  return !v.isNull() && v.toBool();
}

int recordCount(db::DataSet& table) {
  return table.isActive() ? table.recordCount() : 0;
}

}  // namespace klonar::setup
