#include "commands/RunScriptsCommand.h"

#include "CliContext.h"
#include "generation/GenDB.h"

namespace klonar::cli {

void RunScriptsCommand::execute(generation::GenDB& window, CliContext& context) {
  window.sbExecAllScriptsClick();
}

}  // namespace klonar::cli
