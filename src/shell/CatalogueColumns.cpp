#include "shell/CatalogueColumns.h"

#include "base/Text.h"

namespace klonar::shell {

const std::vector<CatalogueColumns::Column>& CatalogueColumns::all() {
  static const std::vector<Column> columns = {
      {"SORTTBL", "INTEGER NOT NULL"},
      {"PROJECTID", "INTEGER"},
      {"TABLEID", "INTEGER NOT NULL"},
      {"TABLENAME", "VARCHAR(255)"},
      {"RUSNAMETABLE", "VARCHAR(255)"},
      {"PRIMARYINDFIELD", "VARCHAR(255)"},
      {"ISISPOLZ", "CHAR(1)", true, "Y"},
      {"ISUPDATEDATA", "CHAR(1)", true, "Y"},
      {"ISMYDATA", "CHAR(1)", true, "Y"},
      {"GENTRIGGERKEY", "CHAR(1)", true, "N"},
      {"GENLOGTRIGGERS", "CHAR(1)", true, "N"},
      {"GENNAME", "VARCHAR(150)"},
      {"PROCGENNAME", "VARCHAR(150)"},
      {"ISCLEARING", "CHAR(1)", true, "Y"},
      {"FILTERCLEARING", "VARCHAR(1024)"},
      // Kept in the schema for the files that hold them; nothing reads, sets or shows them.
      {"PROCGEN", "CHAR(1)", false},
      {"TRIGGEN", "CHAR(1)", false},
      {"GENGEN", "CHAR(1)", false},
      {"IMPORTDATA", "CHAR(1)", false},
      {"COPYDATA", "CHAR(1)", false},
  };
  return columns;
}

std::string CatalogueColumns::ddl() {
  std::string s;
  for (const Column& c : all())
    s += (s.empty() ? "" : ", ") + std::string(c.field) + " " + c.type;
  return s;
}

bool CatalogueColumns::isFlag(std::string_view field) {
  for (const Column& c : all())
    if (c.flag && text::sameText(c.field, field)) return true;
  return false;
}

}  // namespace klonar::shell
