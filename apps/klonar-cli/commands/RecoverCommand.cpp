#include "commands/RecoverCommand.h"

#include "generation/GenDB.h"

namespace klonar::cli {

void RecoverCommand::execute(generation::GenDB& window, CliContext&) {
  window.RecoverRecipient();
}

}  // namespace klonar::cli
