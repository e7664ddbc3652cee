#include "CliOptions.h"

#include "base/Error.h"
#include "base/Text.h"

namespace klonar::cli {

void usageError(const std::string& reason) {
  throw Error(ErrorKind::Usage, reason);
}

CliOptions CliOptions::parse(const std::vector<std::string>& args,
                             const std::vector<OptionSpec>& specs) {
  CliOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
      o.positionals_.push_back(a);
      continue;
    }
    std::string name = a.substr(2), value;
    bool inlineValue = false;
    if (size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    const OptionSpec* option = nullptr;
    for (const OptionSpec& s : specs)
      if (s.name == name) option = &s;
    if (!option) usageError("unknown option --" + name);
    if (option->takesValue && !inlineValue) {
      if (i + 1 >= args.size()) usageError("option --" + name + " needs a value");
      value = args[++i];
    }
    if (!option->takesValue && inlineValue) usageError("option --" + name + " takes no value");
    if (!option->repeatable && o.has(name)) usageError("option --" + name + " given twice");
    o.values_.emplace_back(name, value);
  }
  return o;
}

bool CliOptions::has(std::string_view name) const {
  for (auto& [n, v] : values_)
    if (n == name) return true;
  return false;
}

std::string CliOptions::value(std::string_view name, std::string_view def) const {
  std::string out(def);
  for (auto& [n, v] : values_)
    if (n == name) out = v;
  return out;
}

std::vector<std::string> CliOptions::values(std::string_view name) const {
  std::vector<std::string> out;
  for (auto& [n, v] : values_)
    if (n == name) out.push_back(v);
  return out;
}

std::string CliOptions::choice(std::string_view name, const std::vector<std::string>& choices,
                               std::string_view def) const {
  if (!has(name)) return std::string(def);
  std::string v = value(name);
  for (const std::string& c : choices)
    if (c == v) return v;
  usageError("option --" + std::string(name) + " must be one of " + text::join(choices, ", "));
}

long long CliOptions::integer(std::string_view name, long long def) const {
  if (!has(name)) return def;
  long long v;
  if (!text::parseInt(value(name), v))
    usageError("option --" + std::string(name) + " needs a number");
  return v;
}

std::string CliOptions::required(std::string_view name) const {
  if (!has(name)) usageError("option --" + std::string(name) + " is required");
  return value(name);
}

}  // namespace klonar::cli
