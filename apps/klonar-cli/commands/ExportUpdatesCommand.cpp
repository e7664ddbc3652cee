#include "commands/ExportUpdatesCommand.h"

#include "generation/GenDB.h"

namespace klonar::cli {

void ExportUpdatesCommand::execute(generation::GenDB& window, CliContext& context) {
  window.sbCreateFileUpdatesClick();
}

}  // namespace klonar::cli
