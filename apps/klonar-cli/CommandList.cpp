#include "Cli.h"
#include "commands/InitMetadataCommand.h"
#include "commands/LoginCommand.h"
#include "commands/ShowMetadataCommand.h"

namespace klonar::cli {

std::vector<std::unique_ptr<Command>> allCommands() {
  std::vector<std::unique_ptr<Command>> list;
  list.push_back(std::make_unique<InitMetadataCommand>());
  list.push_back(std::make_unique<InitSettingsCommand>());
  list.push_back(std::make_unique<ShowMetadataCommand>());
  list.push_back(std::make_unique<LoginCommand>());
  return list;
}

}  // namespace klonar::cli
