#include "commands/ImportUpdatesCommand.h"

#include "generation/GenDB.h"

namespace klonar::cli {

void ImportUpdatesCommand::execute(generation::GenDB& window, CliContext& context) {
  window.sbImportAllTableClick();
}

}  // namespace klonar::cli
