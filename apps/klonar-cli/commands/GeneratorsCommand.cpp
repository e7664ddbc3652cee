#include "commands/GeneratorsCommand.h"

#include "CliContext.h"
#include "generation/GenDB.h"

namespace klonar::cli {

void GeneratorsCommand::execute(generation::GenDB& window, CliContext& context) {
  std::string what = positional(context);
  if (what == "create") {
    window.sbCreateGeneratorClick();
  } else if (what == "delete") {
    window.sbDeleteGeneratClick();
  } else {
    window.sbAlterGeneratClick();
  }
}

}  // namespace klonar::cli
