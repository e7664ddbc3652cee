#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Command.h"

namespace klonar::cli {

// The bash completion of klonar-cli, written from the declarations of its commands and
// options: command names, each command's options and arguments, and for an option's value
// its choices, files or folders. Sourcing the script defines _klonar_cli and registers it
// for klonar-cli.
class BashCompletion {
 public:
  static std::string script(const std::vector<std::unique_ptr<Command>>& commands);
};

}  // namespace klonar::cli
