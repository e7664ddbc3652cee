#pragma once

#include <deque>
#include <string>
#include <vector>

#include "framework/Prompter.h"

namespace klonar::framework {

// A prompter that answers from a script and records what it was shown: every box and
// question becomes one entry of shown() ("error: ...", "message: ...", "yesno: ...",
// "yesnocancel: ..."). Questions take the next queued answer, else the default one;
// choosers take the next queued path, else cancel.
class ScriptedPrompter : public Prompter {
 public:
  explicit ScriptedPrompter(Answer defaultAnswer = Answer::No) : default_(defaultAnswer) {}

  void queueAnswer(Answer a) { answers_.push_back(a); }
  void queuePath(std::string path) { paths_.push_back({std::move(path), 0}); }
  // A path chosen with the filter of that index (1-based) picked in the dialog.
  void queuePath(std::string path, int filterIndex) {
    paths_.push_back({std::move(path), filterIndex});
  }
  void setDefaultAnswer(Answer a) { default_ = a; }

  void errorBox(std::string_view text) override;
  void message(std::string_view text, std::string_view title, Icon icon) override;
  Answer askYesNo(std::string_view text, std::string_view title, Icon icon) override;
  Answer askYesNoCancel(std::string_view text, std::string_view title, Icon icon) override;
  std::optional<ChosenFile> chooseOpenFile(const FileChoice& choice) override;
  std::optional<ChosenFile> chooseSaveFile(const FileChoice& choice) override;
  std::optional<std::string> chooseFolder(std::string_view initial,
                                          std::string_view title) override;

  const std::vector<std::string>& shown() const { return shown_; }
  // The questions' titles, in order.
  const std::vector<std::string>& titles() const { return titles_; }
  void clearShown() {
    shown_.clear();
    titles_.clear();
  }

 private:
  Answer next(bool allowCancel);
  std::optional<std::pair<std::string, int>> nextPath();

  Answer default_;
  std::deque<Answer> answers_;
  std::deque<std::pair<std::string, int>> paths_;  // path, filter index (0: the dialog's)
  std::vector<std::string> shown_;
  std::vector<std::string> titles_;
};

}  // namespace klonar::framework
