#include "SilentSetup.h"

#include <ostream>

#include "CliOptions.h"
#include "CliPrompter.h"
#include "SilentForms.h"
#include "base/Error.h"
#include "base/Text.h"
#include "framework/Events.h"
#include "platform/FileSystem.h"
#include "setup/engine/TInstall_Cli_Class.h"
#include "setup/engine/TextLogWindow.h"

namespace klonar::setup::silent {
namespace {

const std::vector<cli::OptionSpec>& specs() {
  static const std::vector<cli::OptionSpec> s{
      {"silent", false, false, "run without the wizard"},
      {"script", true, false, "the script beside the program to install"},
      {"type", true, false, "maximal, typical, minimal or custom"},
      {"groups", true, false, "the group IDs a custom setup installs, comma-separated"},
      {"dir", true, true, "VALUENAME=PATH: the path of a directory entry"},
      {"answer", true, false, "yes or no: the answer to every question"},
      {"restart", false, false, "restart the computer at the end"},
  };
  return s;
}

SilentAnswers parseAnswers(const cli::CliOptions& o) {
  if (!o.positionals().empty()) cli::usageError("unexpected argument " + o.positionals()[0]);
  SilentAnswers a;
  if (o.has("script")) a.script = o.value("script");
  if (o.has("type")) {
    std::string t = o.choice("type", {"maximal", "typical", "minimal", "custom"}, "maximal");
    a.type = t == "maximal" ? 1 : t == "typical" ? 2 : t == "minimal" ? 3 : 4;
  }
  if (o.has("groups")) {
    if (a.type != 4u) cli::usageError("--groups needs --type custom");
    std::set<long long> ids;
    for (const std::string& part : text::split(o.value("groups"), ',')) {
      long long id = 0;
      if (!text::parseInt(part, id)) cli::usageError("--groups: " + part + " is not a group ID");
      ids.insert(id);
    }
    a.groups = ids;
  }
  for (const std::string& d : o.values("dir")) {
    size_t eq = d.find('=');
    if (eq == std::string::npos || eq == 0) cli::usageError("--dir needs VALUENAME=PATH");
    a.dirs.emplace_back(d.substr(0, eq), d.substr(eq + 1));
  }
  a.restart = o.has("restart");
  return a;
}

framework::Answer parseAnswer(const cli::CliOptions& o) {
  std::string a = o.value("answer", "yes");
  if (a != "yes" && a != "no") cli::usageError("--answer must be yes or no");
  return a == "yes" ? framework::Answer::Yes : framework::Answer::No;
}

// The named script must lie beside the program.
void checkScriptName(const SilentAnswers& a, const SilentEnvironment& env) {
  if (!a.script) return;
  for (const platform::DirEntry& e : env.fileSystem.list(env.programFolder))
    if (!e.isDirectory && e.name == *a.script && text::endsWithNoCase(e.name, ".isr")) return;
  cli::usageError("--script: no script " + *a.script + " beside the program");
}

}  // namespace

const char* silentUsage() {
  return "usage: setup --silent [--script NAME] [--type maximal|typical|minimal|custom] "
         "[--groups ID,ID,...] [--dir VALUENAME=PATH]... [--answer yes|no] [--restart]";
}

int runSilentSetup(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const SilentEnvironment& env) {
  try {
    cli::CliOptions options = cli::CliOptions::parse(args, specs());
    if (!options.has("silent")) cli::usageError("--silent is missing");
    SilentAnswers answers = parseAnswers(options);
    framework::Answer answer = parseAnswer(options);
    checkScriptName(answers, env);

    cli::CliPrompter prompter(err, answer);
    framework::NoEvents events;
    SilentForms forms(answers);
    bool installed = false;
    TInstall_Cli_Class* enginePtr = nullptr;
    TInstall_Cli_Class engine(SetupServices{
        env.fileSystem, prompter, events, env.registry, env.restart, forms,
        [&]() -> std::unique_ptr<SetupLogWindow> {
          forms.checkScript(*enginePtr);
          installed = true;
          auto window = std::make_unique<TextLogWindow>();
          window->onLine = [&out](const std::string& line) { out << line << "\n" << std::flush; };
          return window;
        },
        env.programFolder, env.workingFolder});
    enginePtr = &engine;
    engine.Run();
    if (!installed) return 1;
    // An error box reports a failure even where the copy run's counter does not count it
    // (a payload file that is missing, a group that is not there).
    return engine.InstallErrors > 0 || engine.ErrorBoxesShown > 0 ? 3 : 0;
  } catch (const Error& e) {
    if (e.kind() == ErrorKind::Usage) {
      err << "setup: " << e.message() << "\n" << silentUsage() << "\n";
      return 2;
    }
    err << e.text() << "\n";
    return 1;
  } catch (const Abort&) {
    return 1;
  }
}

}  // namespace klonar::setup::silent
