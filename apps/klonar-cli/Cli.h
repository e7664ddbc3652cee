#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "Command.h"

namespace klonar::platform {
class FileSystem;
}

namespace klonar::cli {

// Every command klonar-cli knows, in the order the help lists them.
std::vector<std::unique_ptr<Command>> allCommands();
// The options every command accepts, before the command name or after it.
const std::vector<OptionSpec>& globalOptions();
// The options of the program itself, given instead of a command: --help, --help-all,
// --version, --bash-completion.
const std::vector<OptionSpec>& programOptions();

// Runs one command line (without the program name). Log lines and results go to out,
// message boxes and errors to err. The global options may stand before the command name
// as well as after it; "COMMAND --help" prints the command's help. Every argument is
// checked before anything is opened. Returns the exit code: 0, 3 (counted problems), 1
// (ended by an error) or 2 (bad usage, with a one-line reason on err).
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           platform::FileSystem& fs);

}  // namespace klonar::cli
