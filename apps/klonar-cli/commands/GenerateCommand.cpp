#include "commands/GenerateCommand.h"

#include "CliContext.h"
#include "generation/GenDB.h"

namespace klonar::cli {

void GenerateCommand::execute(generation::GenDB& window, CliContext& context) {
  window.sbCopyClick();
}

}  // namespace klonar::cli
