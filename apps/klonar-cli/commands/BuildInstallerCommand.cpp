#include "commands/BuildInstallerCommand.h"

#include <ostream>

#include "CliContext.h"
#include "CliEvents.h"
#include "CliLog.h"
#include "CliPrompter.h"
#include "base/Error.h"
#include "db/Connection.h"
#include "designer/TInstall_Class.h"
#include "designer/TdmSetup.h"
#include "platform/FileSystem.h"

namespace klonar::cli {

std::vector<OptionSpec> BuildInstallerCommand::options() const {
  return {
      {"project", true, false, "PROJECTID of the installation project"},
      {"root", true, false, "the designer's folder; the installer goes below it into Installs"},
  };
}

int BuildInstallerCommand::run(CliContext& context) {
  context.options().required("project");
  long long projectId = context.options().integer("project", 0);
  auto metadata = context.openMetadata();
  CliPrompter prompter(context.err(), framework::Answer::No);
  CliEvents events;
  CliLog log(context.out(), context.err(), CliLog::stderrIsTerminal());

  designer::TInstall_Class builder(*metadata, context.fileSystem(), prompter, events);
  if (context.options().has("root")) builder.setDesignerFolder(context.options().value("root"));
  if (!builder.dmSetup().selectProject(projectId))
    throw Error("Проект " + std::to_string(projectId) + " не найден");

  designer::BuildResult result = builder.CreateInstall(log);
  if (result.status != designer::BuildResult::Status::Saved) return Exit::kError;
  platform::FileSystem& fs = context.fileSystem();
  context.out() << "Script: " << fs.native(result.scriptPath).string() << "\n"
                << "Payload: " << fs.native(result.payloadFolder).string() << "\n";
  return result.failedRows > 0 || result.checksumsPath.empty() ? Exit::kCounted : Exit::kOk;
}

}  // namespace klonar::cli
