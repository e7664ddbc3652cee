#include "commands/InitMetadataCommand.h"

#include <ostream>

#include "CliContext.h"
#include "framework/SettingsSchema.h"
#include "shell/MetadataSchema.h"

namespace klonar::cli {
namespace {

db::ConnectionParams creationParams(CliContext& context) {
  db::ConnectionParams p;
  p.database = context.options().positionals().at(0);
  p.user = context.user();
  p.password = context.password();
  p.charset = "WIN1251";
  return p;
}

}  // namespace

int InitMetadataCommand::run(CliContext& context) {
  db::ConnectionParams p = creationParams(context);
  shell::MetadataSchema::create(p, context.fileSystem());
  context.out() << "Metadata database created: " << p.database << "\n";
  return Exit::kOk;
}

int InitSettingsCommand::run(CliContext& context) {
  db::ConnectionParams p = creationParams(context);
  framework::SettingsSchema::create(p, context.fileSystem());
  context.out() << "Settings database created: " << p.database << "\n";
  return Exit::kOk;
}

}  // namespace klonar::cli
