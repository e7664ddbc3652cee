#include "commands/ExportUpdateCommand.h"

#include "commands/CatalogueRow.h"
#include "generation/GenDB.h"

namespace klonar::cli {

void ExportUpdateCommand::execute(generation::GenDB& window, CliContext& context) {
  selectCatalogueRow(window, context);
  window.sbCreateFUpdateClick();
}

}  // namespace klonar::cli
