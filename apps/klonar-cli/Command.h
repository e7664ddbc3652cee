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

// One command of the command line. Commands parse nothing themselves: the runner parses
// the global options and the command's own ones, then calls run().
class Command {
 public:
  virtual ~Command() = default;
  virtual std::string name() const = 0;
  // Arguments after the name, for the help text ("PATH", "--project ID").
  virtual std::string synopsis() const { return {}; }
  virtual std::string summary() const = 0;
  virtual std::vector<OptionSpec> options() const { return {}; }
  // Number of positional arguments the command takes.
  virtual size_t positionalCount() const { return 0; }
  virtual int run(CliContext& context) = 0;
};

}  // namespace klonar::cli
