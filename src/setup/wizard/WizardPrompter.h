#pragma once

#include <QString>

#include "framework/Prompter.h"

namespace klonar::platform {
class LocalFileSystem;
}

namespace klonar::setup::wizard {

// Message boxes and file dialogs of the setup program. Paths pass to and from the dialogs
// in the system's form (drive letters mapped by the file system's machine profile); a CR
// inside a text starts a new line.
class WizardPrompter : public framework::Prompter {
 public:
  explicit WizardPrompter(const platform::LocalFileSystem& fs) : fs_(fs) {}

  void errorBox(std::string_view text) override;
  void message(std::string_view text, std::string_view title, framework::Icon icon) override;
  framework::Answer askYesNo(std::string_view text, std::string_view title,
                             framework::Icon icon) override;
  framework::Answer askYesNoCancel(std::string_view text, std::string_view title,
                                   framework::Icon icon) override;
  std::optional<framework::ChosenFile> chooseOpenFile(const framework::FileChoice& choice) override;
  std::optional<framework::ChosenFile> chooseSaveFile(const framework::FileChoice& choice) override;
  std::optional<std::string> chooseFolder(std::string_view initial,
                                          std::string_view title) override;

  // "Name|mask|Name|mask" as Qt's "Name (mask);;Name (mask)".
  static QString qtFilter(const std::string& filter);

 private:
  std::optional<framework::ChosenFile> chooseFile(const framework::FileChoice& choice, bool save);
  const platform::LocalFileSystem& fs_;
};

}  // namespace klonar::setup::wizard
