#include "commands/SyncTableNamesCommand.h"

#include "CliContext.h"
#include "generation/GenDB.h"

namespace klonar::cli {

void SyncTableNamesCommand::execute(generation::GenDB& gen, CliContext& context) {
  gen.syncTableNames();
}

}  // namespace klonar::cli
