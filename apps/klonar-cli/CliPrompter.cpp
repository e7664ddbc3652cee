#include "CliPrompter.h"

#include <ostream>

#include "CliOptions.h"
#include "TerminalFilter.h"

namespace klonar::cli {
using framework::Answer;

CliPrompter::CliPrompter(std::ostream& err, Answer answer) : err_(err), answer_(answer) {}

Answer CliPrompter::parseAnswer(const std::string& text) {
  if (text == "yes") return Answer::Yes;
  if (text == "no") return Answer::No;
  if (text == "cancel") return Answer::Cancel;
  usageError("--answer must be yes, no or cancel");
}

void CliPrompter::print(std::string_view text) {
  std::string t;
  for (char c : text)
    t += c == '\r' ? '\n' : c;
  err_ << TerminalFilter::shown(err_, t) << "\n" << std::flush;
}

void CliPrompter::errorBox(std::string_view text) {
  print(text);
}

void CliPrompter::message(std::string_view text, std::string_view, framework::Icon) {
  print(text);
}

Answer CliPrompter::askYesNo(std::string_view text, std::string_view, framework::Icon) {
  Answer a = answer_ == Answer::Yes ? Answer::Yes : Answer::No;
  print(std::string(text) + (a == Answer::Yes ? " [yes]" : " [no]"));
  return a;
}

Answer CliPrompter::askYesNoCancel(std::string_view text, std::string_view, framework::Icon) {
  Answer a = answer_ == Answer::Ok ? Answer::Yes : answer_;
  const char* shown = a == Answer::Yes ? " [yes]" : a == Answer::No ? " [no]" : " [cancel]";
  print(std::string(text) + shown);
  return a;
}

}  // namespace klonar::cli
