#include "commands/RunScriptCommand.h"

#include "CliContext.h"
#include "base/Error.h"
#include "generation/GenDB.h"

namespace klonar::cli {

std::vector<OptionSpec> RunScriptCommand::ownOptions() const {
  return {{"script", true, false, "SCRIPTFILEID of the script"}};
}

void RunScriptCommand::execute(generation::GenDB& window, CliContext& context) {
  long long id = context.options().integer("script", -1);
  if (id < 0) usageError("option --script is required");
  if (!window.scripts().locate("SCRIPTFILEID", db::Value::integer(id)))
    throw Error("Скрипт " + std::to_string(id) + " не найден в проекте");
  window.sbExecScriptsClick();
}

}  // namespace klonar::cli
