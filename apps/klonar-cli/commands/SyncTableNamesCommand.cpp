#include "commands/SyncTableNamesCommand.h"

#include "CliContext.h"
#include "generation/GenDB.h"

namespace klonar::cli {

void SyncTableNamesCommand::execute(generation::GenDB& window, CliContext& context) {
  window.SyncTableNames();
}

}  // namespace klonar::cli
