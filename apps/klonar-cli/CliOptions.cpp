#include "CliOptions.h"

#include "base/Error.h"
#include "base/Text.h"

namespace klonar::cli {
namespace {

// Lists of more choices than this are not spelled out in a refusal.
constexpr size_t kChoicesShown = 6;

std::vector<std::string> namesOf(const std::vector<OptionSpec>& specs) {
  std::vector<std::string> names;
  for (const OptionSpec& s : specs)
    names.push_back(s.name);
  return names;
}

[[noreturn]] void unknownOption(const std::string& name, const std::vector<OptionSpec>& specs) {
  std::string close = nearest(name, namesOf(specs));
  usageError("unknown option --" + name + (close.empty() ? "" : " (nearest: --" + close + ")"));
}

void checkValue(const OptionSpec& option, const std::string& value) {
  std::string why = refusal(option.kind, option.choices, value);
  if (!why.empty()) usageError("option --" + option.name + " " + why);
}

}  // namespace

void usageError(const std::string& reason) {
  throw Error(ErrorKind::Usage, reason);
}

std::string OptionSpec::head() const {
  std::string h = "--" + name;
  if (!takesValue) return h;
  std::string v = valueName;
  if (v.empty()) v = choices.empty() ? "VALUE" : text::join(choices, "|");
  return h + " " + v;
}

std::string refusal(ValueKind kind, const std::vector<std::string>& choices,
                    const std::string& value) {
  switch (kind) {
    case ValueKind::Number: {
      long long n;
      if (!text::parseInt(value, n) || n < 0) return "needs a number of 0 or more, not " + value;
      return {};
    }
    case ValueKind::File:
    case ValueKind::Folder:
      return value.empty() ? "needs a path" : "";
    case ValueKind::Choice:
      for (const std::string& c : choices)
        if (c == value) return {};
      if (choices.size() <= kChoicesShown)
        return "must be one of " + text::join(choices, ", ") + ", not " + value;
      return "has no value " + value + " (nearest: " + nearest(value, choices) + ")";
    case ValueKind::Text:
      break;
  }
  return {};
}

std::string nearest(std::string_view name, const std::vector<std::string>& known) {
  std::string best;
  size_t bestDistance = 0;
  for (const std::string& k : known) {
    if (!name.empty() && text::startsWith(k, name)) return k;
    size_t d = text::editDistance(name, k);
    if (best.empty() || d < bestDistance) {
      best = k;
      bestDistance = d;
    }
  }
  return best;
}

const OptionSpec* findOption(const std::vector<OptionSpec>& specs, std::string_view name) {
  for (const OptionSpec& s : specs)
    if (s.name == name) return &s;
  return nullptr;
}

CliOptions CliOptions::parse(const std::vector<std::string>& args,
                             const std::vector<OptionSpec>& specs) {
  CliOptions o;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || a.size() < 3 || a.compare(0, 2, "--") != 0) {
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
    const OptionSpec* option = findOption(specs, name);
    if (!option) unknownOption(name, specs);
    if (option->takesValue && !inlineValue) {
      if (i + 1 >= args.size()) usageError("option --" + name + " needs a value");
      value = args[++i];
    }
    if (!option->takesValue && inlineValue) usageError("option --" + name + " takes no value");
    if (!option->repeatable && o.has(name)) usageError("option --" + name + " given twice");
    if (option->takesValue) checkValue(*option, value);
    o.values_.emplace_back(name, value);
  }
  for (const OptionSpec& s : specs)
    if (s.required && !o.has(s.name)) usageError("option --" + s.name + " is required");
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
