#pragma once

#include <string>
#include <vector>

#include "CliOptions.h"

namespace klonar::cli {

class CliContext;

// Exit codes of klonar-cli: finished with all counters zero, ended by an error, bad
// usage, finished with counted errors or warnings.
namespace Exit {
inline constexpr int kOk = 0;
inline constexpr int kError = 1;
inline constexpr int kUsage = 2;
inline constexpr int kCounted = 3;
}  // namespace Exit

// One command of the command line. Commands parse nothing themselves: they declare their
// options and arguments, the runner checks the whole command line against the
// declarations (before anything is opened), then calls run().
class Command {
 public:
  virtual ~Command() = default;
  virtual std::string name() const = 0;
  // One line for the help.
  virtual std::string summary() const = 0;
  virtual std::vector<OptionSpec> options() const { return {}; }
  virtual std::vector<ArgumentSpec> arguments() const { return {}; }
  // What follows the name in the help. By default the arguments, then the required
  // options, then "[OPTIONS]" when there are others.
  virtual std::string synopsis() const;
  size_t positionalCount() const { return arguments().size(); }
  virtual int run(CliContext& context) = 0;
};

}  // namespace klonar::cli
