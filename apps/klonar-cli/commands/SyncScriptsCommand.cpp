#include "commands/SyncScriptsCommand.h"

#include "CliContext.h"
#include "generation/GenDB.h"

namespace klonar::cli {

void SyncScriptsCommand::execute(generation::GenDB& gen, CliContext& context) {
  gen.synchroniseScripts();
}

}  // namespace klonar::cli
