#include "commands/TriggersCommand.h"

#include "CliContext.h"
#include "generation/GenDB.h"

namespace klonar::cli {

void TriggersCommand::execute(generation::GenDB& window, CliContext& context) {
  if (positional(context) == "on") {
    window.sbActiveAllTriggerClick();
  } else {
    window.sbNoActiveAllTriggerClick();
  }
}

}  // namespace klonar::cli
