#include "commands/RunScriptsCommand.h"

#include "CliContext.h"
#include "generation/GenDB.h"

namespace klonar::cli {

void RunScriptsCommand::execute(generation::GenDB& gen, CliContext& context) {
  gen.runAllScripts();
}

}  // namespace klonar::cli
