#include "framework/ScriptedPrompter.h"

namespace klonar::framework {

void ScriptedPrompter::errorBox(std::string_view text) {
  shown_.push_back("error: " + std::string(text));
  titles_.emplace_back();
}

void ScriptedPrompter::message(std::string_view text, std::string_view title, Icon) {
  shown_.push_back("message: " + std::string(text));
  titles_.emplace_back(title);
}

Answer ScriptedPrompter::next(bool allowCancel) {
  Answer a = default_;
  if (!answers_.empty()) {
    a = answers_.front();
    answers_.pop_front();
  }
  if (!allowCancel && a == Answer::Cancel) a = Answer::No;
  if (a == Answer::Ok) a = Answer::Yes;
  return a;
}

Answer ScriptedPrompter::askYesNo(std::string_view text, std::string_view title, Icon) {
  shown_.push_back("yesno: " + std::string(text));
  titles_.emplace_back(title);
  return next(false);
}

Answer ScriptedPrompter::askYesNoCancel(std::string_view text, std::string_view title, Icon) {
  shown_.push_back("yesnocancel: " + std::string(text));
  titles_.emplace_back(title);
  return next(true);
}

std::optional<std::pair<std::string, int>> ScriptedPrompter::nextPath() {
  if (paths_.empty()) return std::nullopt;
  auto p = paths_.front();
  paths_.pop_front();
  return p;
}

std::optional<ChosenFile> ScriptedPrompter::chooseOpenFile(const FileChoice& choice) {
  if (auto p = nextPath()) return ChosenFile{p->first, p->second ? p->second : choice.filterIndex};
  return std::nullopt;
}

std::optional<ChosenFile> ScriptedPrompter::chooseSaveFile(const FileChoice& choice) {
  if (auto p = nextPath()) return ChosenFile{p->first, p->second ? p->second : choice.filterIndex};
  return std::nullopt;
}

std::optional<std::string> ScriptedPrompter::chooseFolder(std::string_view, std::string_view) {
  if (auto p = nextPath()) return p->first;
  return std::nullopt;
}

}  // namespace klonar::framework
