#pragma once

#include "setup/engine/SetupForms.h"

namespace klonar::setup::wizard {

// The wizard's pages: each call creates its page anew, shows it modally and frees it.
// "Прервать установку" throws klonar::Abort.
class QtSetupForms : public SetupForms {
 public:
  std::optional<std::string> chooseScript(const std::vector<std::string>& names) override;
  int hello(TInstall_Cli_Class& engine) override;
  int directories(TInstall_Cli_Class& engine) override;
  int types(TInstall_Cli_Class& engine) override;
  int userGroups(TInstall_Cli_Class& engine) override;
  int summary(TInstall_Cli_Class& engine) override;
  EndChoice end(TInstall_Cli_Class& engine) override;
};

}  // namespace klonar::setup::wizard
