#include "commands/IndexesCommand.h"

#include "CliContext.h"
#include "generation/GenDB.h"
#include "generation/GenerationOptions.h"

namespace klonar::cli {

void IndexesCommand::checkWindowOptions(const generation::GenerationOptions& options) const {
  if (!options.disableIndexes)
    usageError(name() +
               ": ничего не сделано: индексы переключаются только при включённом флажке "
               "«Блокировать все индексы»; добавьте --set cbLock_Index=on");
}

void IndexesCommand::execute(generation::GenDB& gen, CliContext& context) {
  if (positional(context) == "on") {
    gen.enableAllIndexes();
  } else {
    gen.disableAllIndexes();
  }
}

}  // namespace klonar::cli
