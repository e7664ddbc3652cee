#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace klonar::framework {

enum class Answer { Ok, Yes, No, Cancel };
enum class Icon { None, Information, Warning, Error, Question };

// What a file chooser is asked for. Filter is in the "Name|*.ext|Name|*.ext" form.
struct FileChoice {
  std::string title;
  std::string initialPath;
  std::string filter;
  std::string defaultExtension;
  int filterIndex = 1;  // 1-based, as the platform's dialogs count
};

// A chosen file and the filter it was chosen with.
struct ChosenFile {
  std::string path;
  int filterIndex = 1;
};

// Everything the core asks of the user or tells them in a box. The windows implement it
// with message boxes and dialogs, the command line with stderr and answers from its
// options, tests with a scripted fake.
class Prompter {
 public:
  virtual ~Prompter() = default;

  // A modal error box with one OK button.
  virtual void errorBox(std::string_view text) = 0;
  // A message box with one OK button.
  virtual void message(std::string_view text, std::string_view title = {},
                       Icon icon = Icon::Information) = 0;
  // A question with Yes and No; returns Yes or No.
  virtual Answer askYesNo(std::string_view text, std::string_view title, Icon icon) = 0;
  // A question with Yes, No and Cancel.
  virtual Answer askYesNoCancel(std::string_view text, std::string_view title, Icon icon) = 0;
  // File and folder choosers; nothing when the user cancels.
  virtual std::optional<ChosenFile> chooseOpenFile(const FileChoice& choice) = 0;
  virtual std::optional<ChosenFile> chooseSaveFile(const FileChoice& choice) = 0;
  virtual std::optional<std::string> chooseFolder(std::string_view initial,
                                                  std::string_view title) = 0;
};

}  // namespace klonar::framework
