#include "Cli.h"
#include "commands/BuildInstallerCommand.h"
#include "commands/InitMetadataCommand.h"
#include "commands/ShowMetadataCommand.h"

namespace klonar::cli {

std::vector<std::unique_ptr<Command>> allCommands() {
  std::vector<std::unique_ptr<Command>> list;
  list.push_back(std::make_unique<InitMetadataCommand>());
  list.push_back(std::make_unique<InitSettingsCommand>());
  list.push_back(std::make_unique<ShowMetadataCommand>());
  list.push_back(std::make_unique<BuildInstallerCommand>());
  return list;
}

}  // namespace klonar::cli
