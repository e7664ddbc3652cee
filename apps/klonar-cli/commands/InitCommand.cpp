#include "commands/InitCommand.h"

#include <ostream>

#include "CliContext.h"
#include "platform/DataFolder.h"
#include "shell/DatabaseList.h"
#include "shell/FirstStart.h"

namespace klonar::cli {

int InitCommand::run(CliContext& context) {
  std::string folder = context.dataFolder();
  std::string list = context.listFile();
  if (!shell::FirstStart::needed(context.fileSystem(), list)) {
    shell::TDBInfo info;
    shell::DatabaseList::loadDefault(context.fileSystem(), list, info);
    context.out() << "The database list " << list
                  << " names a metadata database already: " << info.PathDB << "\n";
    return Exit::kOk;
  }
  shell::FirstStart::Result r = shell::FirstStart::run(folder, list, context.user(),
                                                       context.password(), context.fileSystem());
  context.out() << "Metadata database " << (r.metadataCreated ? "created" : "kept") << ": "
                << r.metadata << "\n"
                << "Settings database " << (r.settingsCreated ? "created" : "kept") << ": "
                << r.settings << "\n"
                << "Database list written: " << list << "\n";
  return Exit::kOk;
}

}  // namespace klonar::cli
