#pragma once

#include "setup/wizard/SetupPage.h"

class QLabel;

namespace klonar::setup {
class TInstall_Cli_Class;
}

namespace klonar::setup::wizard {

// The greeting page "Начало установки программы": the product's name and version in
// rlPrompt, its authorship in lbCopyright, "Далее >" and "Прервать установку".
class TfmSetup_Hello : public SetupPage {
  Q_OBJECT

 public:
  explicit TfmSetup_Hello(TInstall_Cli_Class& engine, QWidget* parent = nullptr);

  // AppName, a CR, and "версия " + AppVersion when the version is not blank.
  static std::string promptText(const TInstall_Cli_Class& engine);

  QLabel* rlPrompt() const { return rlPrompt_; }
  QLabel* lbCopyright() const { return lbCopyright_; }

 private:
  QLabel* rlPrompt_ = nullptr;
  QLabel* lbCopyright_ = nullptr;
};

}  // namespace klonar::setup::wizard
