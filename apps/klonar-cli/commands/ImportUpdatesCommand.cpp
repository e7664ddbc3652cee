#include "commands/ImportUpdatesCommand.h"

#include "generation/GenDB.h"

namespace klonar::cli {

void ImportUpdatesCommand::execute(generation::GenDB& gen, CliContext& context) {
  gen.importUpdateFiles();
}

}  // namespace klonar::cli
