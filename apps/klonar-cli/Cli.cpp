#include "Cli.h"

#include <ostream>

#include "BashCompletion.h"
#include "CliContext.h"
#include "CliHelp.h"
#include "TerminalFilter.h"
#include "base/Error.h"
#include "base/Version.h"
#include "platform/DataFolder.h"

namespace klonar::cli {
namespace {

using Commands = std::vector<std::unique_ptr<Command>>;

// The command line taken apart: the command, the program option asked for instead of it,
// and every option and argument in order (the global options from before the name too).
struct Invocation {
  const Command* command = nullptr;
  std::string programOption;
  bool help = false;
  std::vector<std::string> rest;
};

const Command* findCommand(const Commands& commands, const std::string& name) {
  for (const auto& c : commands)
    if (c->name() == name) return c.get();
  std::vector<std::string> names;
  for (const auto& c : commands)
    names.push_back(c->name());
  usageError("unknown command " + name + " (nearest: " + nearest(name, names) + ")");
}

// An option before the command name must be a global one; its value is taken with it.
size_t takeGlobalOption(const std::vector<std::string>& args, size_t i, const Commands& commands,
                        Invocation& inv) {
  const std::string& a = args[i];
  std::string name = a.substr(2);
  bool inlineValue = false;
  if (size_t eq = name.find('='); eq != std::string::npos) {
    name.resize(eq);
    inlineValue = true;
  }
  const OptionSpec* option = findOption(globalOptions(), name);
  if (!option) {
    for (const auto& c : commands)
      if (findOption(c->options(), name))
        usageError("option --" + name + " goes after the command name");
    std::vector<std::string> known;
    for (const auto* table : {&globalOptions(), &programOptions()})
      for (const OptionSpec& o : *table)
        known.push_back(o.name);
    usageError("unknown option --" + name + " (nearest: --" + nearest(name, known) + ")");
  }
  inv.rest.push_back(a);
  if (!option->takesValue || inlineValue) return i;
  if (i + 1 >= args.size()) usageError("option --" + name + " needs a value");
  inv.rest.push_back(args[i + 1]);
  return i + 1;
}

bool isProgramOption(const std::string& a) {
  return a.size() > 2 && a.compare(0, 2, "--") == 0 && findOption(programOptions(), a.substr(2));
}

Invocation split(const std::vector<std::string>& args, const Commands& commands) {
  Invocation inv;
  size_t i = 0;
  for (; i < args.size() && !inv.command; ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help" || a == "help") {
      inv.help = true;
    } else if (isProgramOption(a)) {
      inv.programOption = a.substr(2);
    } else if (a.rfind("--", 0) == 0) {
      i = takeGlobalOption(args, i, commands, inv);
    } else {
      inv.command = findCommand(commands, a);
    }
  }
  for (; i < args.size(); ++i) {
    if (args[i] == "--") {
      inv.rest.insert(inv.rest.end(), args.begin() + static_cast<long>(i), args.end());
      break;
    }
    if (args[i] == "--help" || args[i] == "-h") inv.help = true;
    inv.rest.push_back(args[i]);
  }
  return inv;
}

void checkArguments(const Command& command, const CliOptions& options) {
  std::vector<ArgumentSpec> specs = command.arguments();
  const std::vector<std::string>& given = options.positionals();
  if (given.size() != specs.size())
    usageError(command.name() + " takes " + std::to_string(specs.size()) +
               " argument(s): " + command.name() + " " + command.synopsis());
  for (size_t i = 0; i < specs.size(); ++i) {
    std::string why = refusal(specs[i].kind, specs[i].choices, given[i]);
    if (!why.empty()) usageError(command.name() + ": the argument " + why);
  }
}

int runProgramOption(const std::string& option, std::ostream& out, const Commands& commands) {
  if (option == "version") {
    out << "klonar-cli (Klonar) " << version() << "\n"
        << platform::DataFolder::of().describe() << "\n";
  } else if (option == "help-all") {
    CliHelp::all(out, commands);
  } else {
    out << BashCompletion::script(commands);
  }
  return Exit::kOk;
}

int runCommand(const Invocation& inv, std::ostream& out, std::ostream& err,
               platform::FileSystem& fs) {
  std::vector<OptionSpec> specs = globalOptions();
  for (const OptionSpec& o : inv.command->options())
    specs.push_back(o);
  CliOptions options = CliOptions::parse(inv.rest, specs);
  checkArguments(*inv.command, options);
  CliContext context(out, err, std::move(options), fs);
  int rc = const_cast<Command*>(inv.command)->run(context);
  out.flush();
  return rc;
}

}  // namespace

const std::vector<OptionSpec>& globalOptions() {
  static const std::vector<OptionSpec> specs = {
      {.name = "metadata",
       .help = "the metadata database (default: the list file's default entry)",
       .valueName = "DATABASE",
       .kind = ValueKind::File},
      {.name = "list",
       .help = "the database list file (default: klonar.ini in the data folder)",
       .valueName = "FILE",
       .kind = ValueKind::File},
      {.name = "user", .help = "user name (default: the system's user name)", .valueName = "NAME"},
      {.name = "password", .help = "password (default: $KLONAR_PASSWORD)", .valueName = "TEXT"},
      {.name = "rights", .help = "rights (role) text", .valueName = "TEXT"},
      {.name = "home",
       .help = "the data folder (default: $KLONAR_HOME, else the program's or the per-user one)",
       .valueName = "DIR",
       .kind = ValueKind::Folder},
  };
  return specs;
}

const std::vector<OptionSpec>& programOptions() {
  static const std::vector<OptionSpec> specs = {
      {.name = "help",
       .takesValue = false,
       .help = "print this help; COMMAND --help prints the options of one command"},
      {.name = "help-all", .takesValue = false, .help = "print the help of every command"},
      {.name = "version",
       .takesValue = false,
       .help = "print the version and the data folder in use"},
      {.name = "bash-completion",
       .takesValue = false,
       .help = "print the bash completion script of klonar-cli"},
  };
  return specs;
}

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           platform::FileSystem& fs) {
  Commands commands = allCommands();
  try {
    Invocation inv = split(args, commands);
    if (!inv.programOption.empty() && inv.programOption != "help")
      return runProgramOption(inv.programOption, out, commands);
    if (inv.help || inv.programOption == "help") {
      if (inv.command) {
        CliHelp::command(out, *inv.command);
      } else {
        CliHelp::general(out, commands);
      }
      return Exit::kOk;
    }
    if (!inv.command) usageError("no command given (klonar-cli --help lists them)");
    return runCommand(inv, out, err, fs);
  } catch (const Error& e) {
    out.flush();
    if (e.kind() == ErrorKind::Usage) {
      err << "klonar-cli: " << TerminalFilter::shown(err, e.message()) << "\n";
      return Exit::kUsage;
    }
    err << TerminalFilter::shown(err, e.text()) << "\n";
    return Exit::kError;
  } catch (const Abort&) {
    out.flush();
    return Exit::kError;
  } catch (const std::exception& e) {
    out.flush();
    err << "Error: " << TerminalFilter::shown(err, e.what()) << ".\n";
    return Exit::kError;
  }
}

}  // namespace klonar::cli
