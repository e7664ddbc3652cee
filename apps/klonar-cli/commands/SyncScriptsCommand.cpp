#include "commands/SyncScriptsCommand.h"

#include "CliContext.h"
#include "generation/GenDB.h"

namespace klonar::cli {

void SyncScriptsCommand::execute(generation::GenDB& window, CliContext& context) {
  window.sbSynhronizeScrClick();
}

}  // namespace klonar::cli
