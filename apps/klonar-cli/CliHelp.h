#pragma once

#include <iosfwd>
#include <memory>
#include <vector>

#include "Command.h"

namespace klonar::cli {

// The help texts of klonar-cli, built from the declarations of the commands and options
// (the manual page is made from them too). Each option is one line.
class CliHelp {
 public:
  using Commands = std::vector<std::unique_ptr<Command>>;
  // --help: the commands with their summaries, the global and program options, the
  // environment and the exit codes.
  static void general(std::ostream& out, const Commands& commands);
  // COMMAND --help: its synopsis, summary and options, then the global options.
  static void command(std::ostream& out, const Command& command);
  // --help-all: the general help, then every command's synopsis, summary and options.
  static void all(std::ostream& out, const Commands& commands);
  // One line per option: its head, then its help.
  static void options(std::ostream& out, const std::vector<OptionSpec>& options);
};

}  // namespace klonar::cli
