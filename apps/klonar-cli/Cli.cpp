#include "Cli.h"

#include <ostream>

#include "CliContext.h"
#include "base/Error.h"

namespace klonar::cli {
namespace {

void printHelp(std::ostream& out, const std::vector<std::unique_ptr<Command>>& commands) {
  out << "usage: klonar-cli COMMAND [OPTIONS]\n\ncommands:\n";
  for (const auto& c : commands) {
    std::string head = "  " + c->name() + (c->synopsis().empty() ? "" : " " + c->synopsis());
    out << head << "\n      " << c->summary() << "\n";
  }
  out << "\nglobal options:\n";
  for (const OptionSpec& o : globalOptions())
    out << "  --" << o.name << (o.takesValue ? " VALUE" : "") << "  " << o.help << "\n";
  out << "\nexit codes: 0 done, 3 done with counted errors or warnings, 1 ended by an error, "
         "2 bad usage\n";
}

}  // namespace

const std::vector<OptionSpec>& globalOptions() {
  static const std::vector<OptionSpec> specs = {
      {"metadata", true, false, "the metadata database (default: the list file's default entry)"},
      {"list", true, false, "the database list file (default: klonar.ini beside the program)"},
      {"user", true, false, "user name (default: the system's user name)"},
      {"password", true, false, "password (default: $KLONAR_PASSWORD)"},
      {"rights", true, false, "rights (role) text"},
  };
  return specs;
}

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           platform::FileSystem& fs) {
  auto commands = allCommands();
  try {
    std::vector<std::string> rest;
    const Command* command = nullptr;
    for (const std::string& a : args) {
      if (!command && (a == "--help" || a == "-h" || a == "help")) {
        printHelp(out, commands);
        return Exit::kOk;
      }
      if (!command && a.rfind("--", 0) != 0) {
        for (const auto& c : commands)
          if (c->name() == a) command = c.get();
        if (!command) usageError("unknown command " + a);
        continue;
      }
      rest.push_back(a);
    }
    if (!command) usageError("no command given (klonar-cli --help lists them)");
    std::vector<OptionSpec> specs = globalOptions();
    for (const OptionSpec& o : command->options())
      specs.push_back(o);
    // Options that take a value consume the next argument, so positionals come after.
    CliOptions options = CliOptions::parse(rest, specs);
    if (options.positionals().size() != command->positionalCount())
      usageError(command->name() + " takes " + std::to_string(command->positionalCount()) +
                 " argument(s): " + command->name() + " " + command->synopsis());
    CliContext context(out, err, std::move(options), fs);
    int rc = const_cast<Command*>(command)->run(context);
    out.flush();
    return rc;
  } catch (const Error& e) {
    out.flush();
    if (e.kind() == ErrorKind::Usage) {
      err << "klonar-cli: " << e.message() << "\n";
      return Exit::kUsage;
    }
    err << e.text() << "\n";
    return Exit::kError;
  } catch (const Abort&) {
    out.flush();
    return Exit::kError;
  } catch (const std::exception& e) {
    out.flush();
    err << "Error: " << e.what() << ".\n";
    return Exit::kError;
  }
}

}  // namespace klonar::cli
