#include "commands/ImportUpdateCommand.h"

#include "commands/CatalogueRow.h"
#include "generation/GenDB.h"

namespace klonar::cli {

void ImportUpdateCommand::execute(generation::GenDB& gen, CliContext& context) {
  selectCatalogueRow(gen, context);
  gen.importUpdateFile();
}

}  // namespace klonar::cli
