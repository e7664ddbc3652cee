#include "platform/DesktopEntry.h"

namespace klonar::platform {
namespace {

// A value of type string or localestring: backslash and the control characters escaped, a
// leading blank kept by "\s".
std::string escapedValue(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\r')
      out += "\\r";
    else if (c == ' ' && i == 0)
      out += "\\s";
    else
      out += c;
  }
  return out;
}

// One argument of Exec: in double quotes with '"', '`', '$' and '\' escaped by a
// backslash, and '%' doubled (field codes start with it).
std::string quotedArgument(const std::string& argument) {
  std::string out = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string desktopEntryText(const DesktopEntry& entry) {
  std::string text = "[Desktop Entry]\nType=Application\nName=" + escapedValue(entry.name) +
                     "\nExec=" + escapedValue(quotedArgument(entry.program.string())) + "\n";
  if (!entry.workingFolder.empty())
    text += "Path=" + escapedValue(entry.workingFolder.string()) + "\n";
  return text + "Terminal=false\n";
}

}  // namespace klonar::platform
