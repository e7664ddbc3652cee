#include "commands/TriggersCommand.h"

#include "CliContext.h"
#include "generation/GenDB.h"
#include "generation/GenerationOptions.h"

namespace klonar::cli {

void TriggersCommand::checkWindowOptions(const generation::GenerationOptions& options) const {
  if (!options.disableTriggers)
    usageError(name() +
               ": ничего не сделано: триггеры переключаются только при включённом флажке "
               "«Блокировать все триггеры»; добавьте --set cbLock_Transact=on");
}

void TriggersCommand::execute(generation::GenDB& gen, CliContext& context) {
  if (positional(context) == "on") {
    gen.enableAllTriggers();
  } else {
    gen.disableAllTriggers();
  }
}

}  // namespace klonar::cli
