#include "SilentSetup.h"

#include <ostream>

#include "CliHelp.h"
#include "CliOptions.h"
#include "CliPrompter.h"
#include "SilentFailure.h"
#include "SilentForms.h"
#include "SilentUninstall.h"
#include "base/Error.h"
#include "base/Text.h"
#include "base/Version.h"
#include "framework/Events.h"
#include "platform/FileSystem.h"
#include "setup/engine/SetupEngine.h"
#include "setup/engine/TextLogWindow.h"

namespace klonar::setup::silent {
namespace {

const std::vector<cli::OptionSpec>& specs() {
  using cli::ValueKind;
  static const std::vector<cli::OptionSpec> s{
      {.name = "silent", .takesValue = false, .help = "install without the wizard"},
      {.name = "script",
       .help = "the script beside the program to install (default: the only one)",
       .valueName = "NAME"},
      {.name = "type",
       .help = "the setup type (default maximal)",
       .kind = ValueKind::Choice,
       .choices = {"maximal", "typical", "minimal", "custom"}},
      {.name = "groups",
       .help = "the group IDs a custom setup installs (default: all)",
       .valueName = "ID,ID,..."},
      {.name = "dir",
       .repeatable = true,
       .help = "the path of a directory entry (default: the script's)",
       .valueName = "VALUENAME=PATH"},
      {.name = "answer",
       .help = "the answer to every question (default yes)",
       .kind = ValueKind::Choice,
       .choices = {"yes", "no"}},
      {.name = "restart",
       .takesValue = false,
       .help = "restart the computer at the end (default: no restart)"},
  };
  return s;
}

SilentAnswers parseAnswers(const cli::CliOptions& o) {
  if (!o.positionals().empty()) cli::usageError("unexpected argument " + o.positionals()[0]);
  SilentAnswers a;
  if (o.has("script")) a.script = o.value("script");
  if (o.has("type")) {
    std::string t = o.choice("type", {"maximal", "typical", "minimal", "custom"}, "maximal");
    a.type = t == "maximal"   ? SetupType::Maximal
             : t == "typical" ? SetupType::Typical
             : t == "minimal" ? SetupType::Minimal
                              : SetupType::Custom;
  }
  if (o.has("groups")) {
    if (a.type != SetupType::Custom) cli::usageError("--groups needs --type custom");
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

void printHelp(std::ostream& out) {
  out << "Usage: setup\n"
         "  or:  setup --silent [OPTIONS]\n"
         "  or:  setup --uninstall [--dir INSTALLDIR] [--script NAME]\n"
         "The setup program of an installer built by the Klonar designer. Placed beside its\n"
         "installation script (.isr) and started from that folder, it runs the wizard; with\n"
         "--silent it installs without a window, as if \"Далее >\" were pressed on every page,\n"
         "prints the log on stdout and message boxes on stderr. With --uninstall it undoes an\n"
         "installation by the manifest the installation left in its folder, or one that was\n"
         "ended half-way by the journal it was keeping there.\n"
         "\nOptions of the unattended run:\n";
  cli::CliHelp::options(out, specs());
  out << "\nOptions of the uninstall run:\n";
  printUninstallOptions(out);
  out << "\nProgram options:\n";
  cli::CliHelp::options(out,
                        {{.name = "help", .takesValue = false, .help = "print this help"},
                         {.name = "version", .takesValue = false, .help = "print the version"}});
  out << "\nExit status:\n"
         "  0 installed, 3 installed with counted errors or after an error box, 1 ended by an\n"
         "  error or nothing installed, 2 bad usage. --uninstall: 0 undone, 3 something kept\n"
         "  or not removed, 1 no manifest, 2 bad usage.\n"
         "\nEnvironment:\n"
         "  KLONAR_MACHINE            the machine profile: drive letters, registry keys, Windows\n"
         "                            and system folders (default: ~/.config/klonar/machine.ini)\n";
}

void printVersion(std::ostream& out) {
  out << "setup (Klonar) " << version() << "\n";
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
    SetupEngine* enginePtr = nullptr;
    SetupEngine engine(SetupServices{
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
    engine.run();
    if (!installed) return 1;
    // An error box reports a failure even where the copy run's counter does not count it
    // (a payload file that is missing, a group that is not there).
    return engine.installErrors() > 0 || engine.errorBoxesShown() > 0 ? 3 : 0;
  } catch (const Error& e) {
    return reportFailure(err, e);
  } catch (const Abort&) {
    return 1;
  }
}

}  // namespace klonar::setup::silent
