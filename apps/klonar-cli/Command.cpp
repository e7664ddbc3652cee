#include "Command.h"

#include "base/Text.h"

namespace klonar::cli {

std::string Command::synopsis() const {
  std::vector<std::string> parts;
  for (const ArgumentSpec& a : arguments())
    parts.push_back(a.choices.empty() ? a.name : text::join(a.choices, "|"));
  bool optional = false;
  for (const OptionSpec& o : options()) {
    if (o.required) {
      parts.push_back(o.head());
    } else {
      optional = true;
    }
  }
  if (optional) parts.push_back("[OPTIONS]");
  return text::join(parts, " ");
}

}  // namespace klonar::cli
