#include "commands/ImportUpdateCommand.h"

#include "commands/CatalogueRow.h"
#include "generation/GenDB.h"

namespace klonar::cli {

void ImportUpdateCommand::execute(generation::GenDB& window, CliContext& context) {
  selectCatalogueRow(window, context);
  window.sbImportTableClick();
}

}  // namespace klonar::cli
