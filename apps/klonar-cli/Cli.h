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
// The options every command accepts.
const std::vector<OptionSpec>& globalOptions();

// Runs one command line (without the program name). Log lines and results go to out,
// message boxes and errors to err. Returns the exit code: 0, 3 (counted problems), 1
// (ended by an error) or 2 (bad usage, with a one-line reason on err).
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           platform::FileSystem& fs);

}  // namespace klonar::cli
