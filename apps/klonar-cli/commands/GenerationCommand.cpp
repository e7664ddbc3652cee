#include "commands/GenerationCommand.h"

#include <ostream>

#include "CliContext.h"
#include "CliEvents.h"
#include "CliLog.h"
#include "CliPrompter.h"
#include "base/Error.h"
#include "base/IniFile.h"
#include "base/Text.h"
#include "commands/LoginOptions.h"
#include "db/Connection.h"
#include "generation/GenDB.h"
#include "generation/RunServices.h"

namespace klonar::cli {
namespace {

// Every value --set accepts: NAME=on and NAME=off for each check box of the window, by the
// box's component name and then by its plain name.
std::vector<std::string> setChoices() {
  std::vector<std::string> choices;
  for (bool plain : {false, true})
    for (const generation::GenerationOptions::Info& info : generation::GenerationOptions::all())
      for (const char* state : {"=on", "=off"})
        choices.push_back((plain ? info.plainName : info.name) + std::string(state));
  return choices;
}

std::string setHelp() {
  std::vector<std::string> names;
  for (const generation::GenerationOptions::Info& info : generation::GenerationOptions::all())
    names.emplace_back(info.plainName);
  return "an option check box of the generation window: " + text::join(names, ", ") +
         " (the box's component name, such as cbDelForinKey, is taken too)";
}

// The values were checked against setChoices() by the parser.
void applySets(const CliOptions& o, generation::GenerationOptions& options) {
  for (const std::string& set : o.values("set")) {
    size_t eq = set.find('=');
    const auto* info = generation::GenerationOptions::find(set.substr(0, eq));
    options.*(info->member) = set.substr(eq + 1) == "on";
  }
}

// Saves the kept options into the store, making its folder first when it has one.
void saveOptions(const generation::GenerationOptions& options, IniFile& store) {
  options.saveKept(store);
  std::filesystem::path folder = store.path().parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder);
  store.save();
}

}  // namespace

std::vector<OptionSpec> GenerationCommand::options() const {
  std::vector<OptionSpec> specs = {
      {.name = "project",
       .help = "PROJECTID of the generation project",
       .valueName = "ID",
       .kind = ValueKind::Number,
       .required = true},
      {.name = "answer",
       .help = "answer to questions (default no)",
       .kind = ValueKind::Choice,
       .choices = {"yes", "no", "cancel"}},
      {.name = "set",
       .repeatable = true,
       .help = setHelp(),
       .valueName = "NAME=on|off",
       .kind = ValueKind::Choice,
       .choices = setChoices()},
      {.name = "options-file",
       .help = "the per-user store of the kept options (default "
               "~/.config/klonar/klonar-options.ini)",
       .valueName = "FILE",
       .kind = ValueKind::File},
      {.name = "save-options",
       .takesValue = false,
       .help = "save the kept options back to the store at the end"},
  };
  if (loadsRecipient())
    specs.push_back({.name = "forced-writes",
                     .help = "whether the new database keeps writing synchronously (forced "
                             "writes) while rows are loaded; off (the default) switches them "
                             "off for the load and back on at its end",
                     .kind = ValueKind::Choice,
                     .choices = {"on", "off"}});
  if (writesRestoreScript())
    specs.push_back({.name = "restore-script",
                     .help = "where the statements the command could not restore are appended "
                             "(default klonar-restore.sql beside the options file)",
                     .valueName = "FILE",
                     .kind = ValueKind::File});
  for (const OptionSpec& o : loginOptionSpecs())
    specs.push_back(o);
  for (const OptionSpec& o : ownOptions())
    specs.push_back(o);
  return specs;
}

std::string GenerationCommand::positional(CliContext& context) {
  return context.options().positionals().at(0);
}

int GenerationCommand::run(CliContext& context) {
  const CliOptions& o = context.options();
  checkOptions(o);
  long long projectId = o.integer("project", 0);
  framework::Answer answer = CliPrompter::parseAnswer(o.value("answer", "no"));

  IniFile store(o.value("options-file", generation::GenerationOptions::defaultStorePath()));
  generation::GenerationOptions options;
  options.restoreKept(store);
  applySets(o, options);
  if (o.has("forced-writes")) options.forcedWrites = o.value("forced-writes") == "on";
  checkWindowOptions(options);

  CliLog log(context.out(), context.err(), CliLog::stderrIsTerminal());
  CliPrompter prompter(context.err(), answer);
  CliEvents events;
  auto cnKlonar = context.openMetadata();
  generation::RunServices services(log, prompter, events, context.fileSystem());
  generation::GenDB gen(*cnKlonar, services);
  gen.options() = options;
  gen.useOptionsStore(store.path().string());
  if (o.has("restore-script")) gen.restoreScriptPath = o.value("restore-script");
  applyLoginOptions(o, "source-", gen.passwords().source);
  applyLoginOptions(o, "recipient-", gen.passwords().recipient);

  gen.open();
  if (!gen.selectProject(static_cast<int>(projectId)))
    throw Error("Проект " + std::to_string(projectId) + " не найден");
  execute(gen, context);
  if (o.has("save-options")) saveOptions(gen.options(), store);
  bool counted = services.counters.any() || (errorLinesCount() && log.hadErrorLine());
  return counted ? Exit::kCounted : Exit::kOk;
}

}  // namespace klonar::cli
