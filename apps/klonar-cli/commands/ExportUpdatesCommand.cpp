#include "commands/ExportUpdatesCommand.h"

#include "generation/GenDB.h"

namespace klonar::cli {

void ExportUpdatesCommand::execute(generation::GenDB& gen, CliContext& context) {
  gen.writeUpdateFiles();
}

}  // namespace klonar::cli
