#pragma once

#include <iosfwd>

#include "framework/Prompter.h"

namespace klonar::cli {

// The command line's prompter: boxes and questions are written to err; questions are
// answered with the answer given on the command line (--answer), which is written after
// the question; file and folder choosers choose nothing.
class CliPrompter : public framework::Prompter {
 public:
  // answer: what Yes/No questions get (Yes or No) and what Yes/No/Cancel ones get (any).
  CliPrompter(std::ostream& err, framework::Answer answer);

  void errorBox(std::string_view text) override;
  void message(std::string_view text, std::string_view title, framework::Icon icon) override;
  framework::Answer askYesNo(std::string_view text, std::string_view title,
                             framework::Icon icon) override;
  framework::Answer askYesNoCancel(std::string_view text, std::string_view title,
                                   framework::Icon icon) override;
  std::optional<framework::ChosenFile> chooseOpenFile(const framework::FileChoice&) override {
    return std::nullopt;
  }
  std::optional<framework::ChosenFile> chooseSaveFile(const framework::FileChoice&) override {
    return std::nullopt;
  }
  std::optional<std::string> chooseFolder(std::string_view, std::string_view) override {
    return std::nullopt;
  }

  // "yes", "no" or "cancel" as an answer; anything else is a usage error.
  static framework::Answer parseAnswer(const std::string& text);

 private:
  void print(std::string_view text);
  std::ostream& err_;
  framework::Answer answer_;
};

}  // namespace klonar::cli
