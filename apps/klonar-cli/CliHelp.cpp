#include "CliHelp.h"

#include <ostream>

#include "Cli.h"
#include "base/Text.h"

namespace klonar::cli {
namespace {

// The help column starts here unless an option's head is longer.
constexpr size_t kHelpColumn = 28;
// Help text is wrapped to lines of this many characters.
constexpr size_t kLineWidth = 80;

// "  HEAD  TEXT", the text from the help column on, wrapped at the line width; a head too
// long for the column puts the text on the next line. (Options keep to one line each.)
void row(std::ostream& out, const std::string& head, const std::string& text) {
  std::string line = "  " + head;
  if (line.size() + 2 <= kHelpColumn) {
    line += std::string(kHelpColumn - line.size(), ' ');
  } else {
    out << line << "\n";
    line = std::string(kHelpColumn, ' ');
  }
  size_t width = kHelpColumn;
  bool first = true;
  for (const std::string& word : text::split(text, ' ')) {
    size_t n = text::length(word);
    if (!first && width + 1 + n > kLineWidth) {
      out << line << "\n";
      line = std::string(kHelpColumn, ' ');
      width = kHelpColumn;
      first = true;
    }
    if (!first) {
      line += ' ';
      ++width;
    }
    line += word;
    width += n;
    first = false;
  }
  out << line << "\n";
}

std::vector<std::string> optionNames(const Command& c) {
  std::vector<std::string> names;
  for (const OptionSpec& o : c.options())
    names.push_back(o.name);
  return names;
}

std::string usageLine(const Command& c) {
  std::string synopsis = c.synopsis();
  return "klonar-cli " + c.name() + (synopsis.empty() ? "" : " " + synopsis);
}

}  // namespace

void CliHelp::options(std::ostream& out, const std::vector<OptionSpec>& options) {
  for (const OptionSpec& o : options) {
    std::string head = "  " + o.head();
    head.append(head.size() + 2 <= kHelpColumn ? kHelpColumn - head.size() : 2, ' ');
    out << head << o.help << (o.required ? " (required)" : "") << "\n";
  }
}

void CliHelp::general(std::ostream& out, const Commands& commands) {
  out << "Usage: klonar-cli [GLOBAL OPTIONS] COMMAND [ARGUMENTS] [OPTIONS]\n"
         "Runs the commands of the Klonar designer's windows without a window: metadata\n"
         "databases, database generation, update files, single table copies and installer\n"
         "builds. The log goes to stdout line by line, message boxes to stderr.\n"
         "\nCommands:\n";
  for (const auto& c : commands)
    row(out, c->name() + (c->synopsis().empty() ? "" : " " + c->synopsis()), c->summary());
  out << "\nGlobal options, before or after the command:\n";
  options(out, globalOptions());
  out << "\nProgram options, instead of a command:\n";
  options(out, programOptions());
  out << "\nExit status:\n"
         "  0 done, 3 done with counted errors or warnings, 1 ended by an error, 2 bad usage.\n"
         "\nEnvironment:\n";
  row(out, "KLONAR_HOME",
      "the data folder, with klonar.ini and Installs (default: beside the program, or "
      "$XDG_DATA_HOME/klonar, else ~/.local/share/klonar, when installed)");
  row(out, "KLONAR_PASSWORD", "the password when --password is not given");
  row(out, "KLONAR_MACHINE", "the machine profile (default: ~/.config/klonar/machine.ini)");
}

void CliHelp::command(std::ostream& out, const Command& command) {
  out << "Usage: " << usageLine(command) << "\n" << command.summary() << "\n";
  std::vector<OptionSpec> own = command.options();
  if (!own.empty()) {
    out << "\nOptions:\n";
    options(out, own);
  }
  out << "\nGlobal options:\n";
  options(out, globalOptions());
}

void CliHelp::all(std::ostream& out, const Commands& commands) {
  general(out, commands);
  // Commands with the same options share one list.
  std::vector<bool> shown(commands.size(), false);
  for (size_t i = 0; i < commands.size(); ++i) {
    if (shown[i] || commands[i]->options().empty()) continue;
    std::vector<std::string> names;
    for (size_t j = i; j < commands.size(); ++j) {
      if (!shown[j] && optionNames(*commands[j]) == optionNames(*commands[i])) {
        names.push_back(commands[j]->name());
        shown[j] = true;
      }
    }
    out << "\nOptions of " << text::join(names, ", ") << ":\n";
    options(out, commands[i]->options());
  }
}

}  // namespace klonar::cli
