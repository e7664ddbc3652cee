#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace klonar::cli {

// One option a command accepts: "--name VALUE" (or "--name=VALUE") when it takes a value,
// else "--name" alone.
struct OptionSpec {
  std::string name;
  bool takesValue = true;
  bool repeatable = false;
  std::string help;
};

// The parsed command line: options by name and the positional arguments in order.
// Parsing throws Error (kind UsageError) with a one-line reason on bad usage.
class CliOptions {
 public:
  static CliOptions parse(const std::vector<std::string>& args,
                          const std::vector<OptionSpec>& specs);

  bool has(std::string_view name) const;
  // The last value given for the option, or def.
  std::string value(std::string_view name, std::string_view def = {}) const;
  std::vector<std::string> values(std::string_view name) const;
  const std::vector<std::string>& positionals() const { return positionals_; }

  // A value that must be one of the choices (or absent: def).
  std::string choice(std::string_view name, const std::vector<std::string>& choices,
                     std::string_view def) const;
  // An integer value; absent gives def.
  long long integer(std::string_view name, long long def) const;
  // The option must be there.
  std::string required(std::string_view name) const;

 private:
  std::vector<std::pair<std::string, std::string>> values_;
  std::vector<std::string> positionals_;
};

// Throws the usage error.
[[noreturn]] void usageError(const std::string& reason);

}  // namespace klonar::cli
