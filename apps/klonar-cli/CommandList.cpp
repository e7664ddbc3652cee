#include "Cli.h"
#include "commands/CopyTableCommand.h"
#include "commands/ExportUpdateCommand.h"
#include "commands/ExportUpdatesCommand.h"
#include "commands/GenerateCommand.h"
#include "commands/GeneratorsCommand.h"
#include "commands/ImportUpdateCommand.h"
#include "commands/ImportCommand.h"
#include "commands/ImportUpdatesCommand.h"
#include "commands/ExportCommand.h"
#include "commands/IndexesCommand.h"
#include "commands/BuildInstallerCommand.h"
#include "commands/InitCommand.h"
#include "commands/InitMetadataCommand.h"
#include "commands/LoginCommand.h"
#include "commands/PlanCommand.h"
#include "commands/RecoverCommand.h"
#include "commands/RunScriptCommand.h"
#include "commands/RunScriptsCommand.h"
#include "commands/SampleCommand.h"
#include "commands/ShowMetadataCommand.h"
#include "commands/SyncScriptsCommand.h"
#include "commands/SyncTableNamesCommand.h"
#include "commands/TriggersCommand.h"

namespace klonar::cli {

std::vector<std::unique_ptr<Command>> allCommands() {
  std::vector<std::unique_ptr<Command>> list;
  list.push_back(std::make_unique<InitCommand>());
  list.push_back(std::make_unique<InitMetadataCommand>());
  list.push_back(std::make_unique<InitSettingsCommand>());
  list.push_back(std::make_unique<ShowMetadataCommand>());
  list.push_back(std::make_unique<LoginCommand>());
  list.push_back(std::make_unique<SampleCommand>());
  list.push_back(std::make_unique<GenerateCommand>());
  list.push_back(std::make_unique<PlanCommand>());
  list.push_back(std::make_unique<SyncTableNamesCommand>());
  list.push_back(std::make_unique<TriggersCommand>());
  list.push_back(std::make_unique<IndexesCommand>());
  list.push_back(std::make_unique<GeneratorsCommand>());
  list.push_back(std::make_unique<RunScriptCommand>());
  list.push_back(std::make_unique<RunScriptsCommand>());
  list.push_back(std::make_unique<SyncScriptsCommand>());
  list.push_back(std::make_unique<BuildInstallerCommand>());
  list.push_back(std::make_unique<ExportUpdateCommand>());
  list.push_back(std::make_unique<ExportUpdatesCommand>());
  list.push_back(std::make_unique<ImportUpdateCommand>());
  list.push_back(std::make_unique<ImportUpdatesCommand>());
  list.push_back(std::make_unique<CopyTableCommand>());
  list.push_back(std::make_unique<RecoverCommand>());
  list.push_back(std::make_unique<ExportCommand>());
  list.push_back(std::make_unique<ImportCommand>());
  return list;
}

}  // namespace klonar::cli
