#include "commands/ExportUpdateCommand.h"

#include "commands/CatalogueRow.h"
#include "generation/GenDB.h"

namespace klonar::cli {

void ExportUpdateCommand::execute(generation::GenDB& gen, CliContext& context) {
  selectCatalogueRow(gen, context);
  gen.writeUpdateFile();
}

}  // namespace klonar::cli
