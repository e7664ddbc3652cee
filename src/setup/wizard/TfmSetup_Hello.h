#pragma once

#include "setup/wizard/SetupPage.h"

class QLabel;

namespace klonar::install {
struct ScriptGeneralInfo;
}
namespace klonar::setup {
class SetupEngine;
}

namespace klonar::setup::wizard {

// The greeting page "Начало установки программы": the product's name and version in
// rlPrompt, its authorship in lbCopyright, "Далее >" and "Прервать установку".
class TfmSetup_Hello : public SetupPage {
  Q_OBJECT

 public:
  explicit TfmSetup_Hello(SetupEngine& engine, QWidget* parent = nullptr);

  // AppName, a CR, and "версия " + AppVersion when the version is not blank.
  static std::string promptText(const install::ScriptGeneralInfo& product);

  QLabel* rlPrompt() const { return rlPrompt_; }
  QLabel* lbCopyright() const { return lbCopyright_; }

 private:
  QLabel* rlPrompt_ = nullptr;
  QLabel* lbCopyright_ = nullptr;
};

}  // namespace klonar::setup::wizard
