#include "commands/BuildInstallerCommand.h"

#include <ostream>

#include "CliContext.h"
#include "CliEvents.h"
#include "CliLog.h"
#include "CliPrompter.h"
#include "base/Error.h"
#include "db/Connection.h"
#include "designer/InstallerBuilder.h"
#include "designer/SetupProjects.h"
#include "platform/DataFolder.h"
#include "platform/FileSystem.h"

namespace klonar::cli {

std::vector<OptionSpec> BuildInstallerCommand::options() const {
  return {
      {.name = "project",
       .help = "PROJECTID of the installation project",
       .valueName = "ID",
       .kind = ValueKind::Number,
       .required = true},
      {.name = "root",
       .help = "the designer's folder (default: its data folder); the installer goes below it "
               "into Installs",
       .valueName = "FOLDER",
       .kind = ValueKind::Folder},
  };
}

int BuildInstallerCommand::run(CliContext& context) {
  long long projectId = context.options().integer("project", 0);
  std::string root = context.options().value("root");
  if (root.empty()) {
    root = context.dataFolder();
    platform::DataFolder::ensure(root);
  }
  auto metadata = context.openMetadata();
  CliPrompter prompter(context.err(), framework::Answer::No);
  CliEvents events;
  CliLog log(context.out(), context.err(), CliLog::stderrIsTerminal());

  designer::InstallerBuilder builder(*metadata, context.fileSystem(), prompter, events);
  builder.setDesignerFolder(root);
  if (!builder.dmSetup().selectProject(projectId))
    throw Error("Проект " + std::to_string(projectId) + " не найден");

  designer::BuildResult result = builder.buildInstaller(log);
  if (result.status != designer::BuildResult::Status::Saved) return Exit::kError;
  platform::FileSystem& fs = context.fileSystem();
  context.out() << "Script: " << fs.native(result.scriptPath).string() << "\n"
                << "Payload: " << fs.native(result.payloadFolder).string() << "\n";
  return result.errorCount > 0 ? Exit::kCounted : Exit::kOk;
}

}  // namespace klonar::cli
