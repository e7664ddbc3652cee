#include "commands/RunScriptCommand.h"

#include "CliContext.h"
#include "base/Error.h"
#include "generation/GenDB.h"

namespace klonar::cli {

std::vector<OptionSpec> RunScriptCommand::ownOptions() const {
  return {{.name = "script",
           .help = "SCRIPTFILEID of the script",
           .valueName = "ID",
           .kind = ValueKind::Number,
           .required = true}};
}

void RunScriptCommand::execute(generation::GenDB& gen, CliContext& context) {
  long long id = context.options().integer("script", -1);
  if (!gen.scripts().locate("SCRIPTFILEID", db::Value::integer(id)))
    throw Error("Скрипт " + std::to_string(id) + " не найден в проекте");
  gen.runScript();
}

}  // namespace klonar::cli
