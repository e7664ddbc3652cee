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

void applySets(const CliOptions& o, generation::GenerationOptions& options) {
  for (const std::string& set : o.values("set")) {
    size_t eq = set.find('=');
    std::string name = set.substr(0, eq);
    std::string value = eq == std::string::npos ? "" : set.substr(eq + 1);
    const auto* info = generation::GenerationOptions::find(name);
    if (!info) usageError("unknown option name " + name + " in --set");
    if (value != "on" && value != "off") usageError("--set " + name + " needs =on or =off");
    options.*(info->member) = value == "on";
  }
}

}  // namespace

std::vector<OptionSpec> GenerationCommand::options() const {
  std::vector<OptionSpec> specs = {
      {"project", true, false, "PROJECTID of the generation project"},
      {"answer", true, false, "answer to questions: yes, no (default) or cancel"},
      {"set", true, true, "NAME=on|off: an option check box of the generation window"},
      {"options-file", true, false,
       "the per-user store of the kept options (default ~/.config/klonar/klonar-options.ini)"},
      {"save-options", false, false, "save the kept options back to the store at the end"},
  };
  for (const OptionSpec& o : loginOptionSpecs())
    specs.push_back(o);
  for (const OptionSpec& o : ownOptions())
    specs.push_back(o);
  return specs;
}

std::string GenerationCommand::positional(CliContext& context,
                                          const std::vector<std::string>& choices) {
  const std::string& v = context.options().positionals().at(0);
  for (const std::string& c : choices)
    if (v == c) return v;
  usageError(v + " is not one of " + text::join(choices, ", "));
}

int GenerationCommand::run(CliContext& context) {
  const CliOptions& o = context.options();
  long long projectId = o.integer("project", -1);
  if (projectId < 0) usageError("option --project is required");
  framework::Answer answer = CliPrompter::parseAnswer(o.value("answer", "no"));

  CliLog log(context.out(), context.err(), CliLog::stderrIsTerminal());
  CliPrompter prompter(context.err(), answer);
  CliEvents events;
  auto cnKlonar = context.openMetadata();
  generation::RunServices services(log, prompter, events, context.fileSystem());
  generation::GenDB window(*cnKlonar, services);

  IniFile store(o.value("options-file", generation::GenerationOptions::defaultStorePath()));
  window.options().restoreKept(store);
  applySets(o, window.options());
  applyLoginOptions(o, "source-", window.passwords().source);
  applyLoginOptions(o, "recipient-", window.passwords().recipient);

  window.open();
  if (!window.selectProject(static_cast<int>(projectId)))
    throw Error("Проект " + std::to_string(projectId) + " не найден");
  execute(window, context);
  if (o.has("save-options")) {
    window.options().saveKept(store);
    std::filesystem::create_directories(store.path().parent_path());
    store.save();
  }
  // An error line that no counter took (a table that did not open) still makes the run
  // one that finished with errors.
  return services.counters.any() || log.hadErrorLine() ? Exit::kCounted : Exit::kOk;
}

}  // namespace klonar::cli
