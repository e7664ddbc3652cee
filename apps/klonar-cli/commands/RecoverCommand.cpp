#include "commands/RecoverCommand.h"

#include "generation/GenDB.h"

namespace klonar::cli {

void RecoverCommand::execute(generation::GenDB& gen, CliContext&) {
  gen.recoverRecipient();
}

}  // namespace klonar::cli
