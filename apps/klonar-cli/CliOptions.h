#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace klonar::cli {

// What a value on the command line is. The parser refuses a bad one before any command
// runs, the help shows it and the shell completion offers what fits.
enum class ValueKind {
  Text,    // any text
  Number,  // a whole number, 0 or more
  File,    // a file (or database) path
  Folder,  // a folder path
  Choice,  // one of the declared choices
};

// One option a command accepts: "--name VALUE" (or "--name=VALUE") when it takes a value,
// else "--name" alone. A command declares each option once; parsing, the command's help,
// the manual page and the shell completion all follow from that declaration.
struct OptionSpec {
  std::string name;
  bool takesValue = true;
  bool repeatable = false;
  std::string help;
  // The value's name in the help ("ID", "FILE"); empty: the choices as "a|b", else VALUE.
  std::string valueName;
  ValueKind kind = ValueKind::Text;
  std::vector<std::string> choices;
  // Missing is a usage error.
  bool required = false;

  // "--name VALUE" as the help and the synopsis show it.
  std::string head() const;
};

// One positional argument of a command ("PATH", "on|off").
struct ArgumentSpec {
  std::string name;
  ValueKind kind = ValueKind::Text;
  std::vector<std::string> choices;
};

// The parsed command line: options by name and the positional arguments in order.
// Parsing throws Error (kind UsageError) with a one-line reason on bad usage: an unknown
// option (naming the nearest known one), a missing or refused value, an option given twice
// that is not repeatable, a required option missing. Everything after "--" is positional.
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
// The reason a value of that kind is refused ("needs a number, not -5"), or empty.
std::string refusal(ValueKind kind, const std::vector<std::string>& choices,
                    const std::string& value);
// The known name closest to name (a known name that starts with it first, then the fewest
// edits); empty when there are none.
std::string nearest(std::string_view name, const std::vector<std::string>& known);
// The option of that name, or nullptr.
const OptionSpec* findOption(const std::vector<OptionSpec>& specs, std::string_view name);

}  // namespace klonar::cli
