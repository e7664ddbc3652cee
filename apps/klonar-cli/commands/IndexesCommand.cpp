#include "commands/IndexesCommand.h"

#include "CliContext.h"
#include "generation/GenDB.h"

namespace klonar::cli {

void IndexesCommand::execute(generation::GenDB& window, CliContext& context) {
  if (positional(context) == "on") {
    window.sbActiveAllIndexClick();
  } else {
    window.sbNoActiveAllIndexClick();
  }
}

}  // namespace klonar::cli
