#include "commands/CatalogueRow.h"

#include "CliContext.h"
#include "base/Error.h"
#include "db/DataSet.h"
#include "generation/GenDB.h"

namespace klonar::cli {

std::vector<OptionSpec> tableOption() {
  return {{.name = "table",
           .help = "TABLENAME of the catalogue row",
           .valueName = "NAME",
           .required = true}};
}

void selectCatalogueRow(generation::GenDB& gen, CliContext& context) {
  std::string table = context.options().value("table");
  db::LocateOptions noCase;
  noCase.caseInsensitive = true;
  if (!gen.catalogue().locate("TABLENAME", db::Value::text(table), noCase))
    throw Error("Таблица " + table + " не найдена в каталоге проекта");
}

}  // namespace klonar::cli
