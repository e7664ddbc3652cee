#include "commands/GenerateCommand.h"

#include "CliContext.h"
#include "generation/GenDB.h"

namespace klonar::cli {

std::vector<OptionSpec> GenerateCommand::ownOptions() const {
  return {{.name = "restore-script",
           .help = "where the statements the run could not restore are appended (default "
                   "klonar-restore.sql beside the options file)",
           .valueName = "FILE",
           .kind = ValueKind::File}};
}

void GenerateCommand::execute(generation::GenDB& window, CliContext& context) {
  const CliOptions& o = context.options();
  std::string store = o.value("options-file", generation::GenerationOptions::defaultStorePath());
  window.restoreScriptPath =
      o.value("restore-script", generation::GenerationOptions::defaultRestoreScriptPath(store));
  window.sbCopyClick();
}

}  // namespace klonar::cli
