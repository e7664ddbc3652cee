#include "commands/GeneratorsCommand.h"

#include "CliContext.h"
#include "generation/GenDB.h"

namespace klonar::cli {

void GeneratorsCommand::execute(generation::GenDB& gen, CliContext& context) {
  std::string what = positional(context);
  if (what == "create") {
    gen.createGenerators();
  } else if (what == "delete") {
    gen.deleteGenerators();
  } else {
    gen.updateGenerators();
  }
}

}  // namespace klonar::cli
