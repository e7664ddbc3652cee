#pragma once

#include "setup/engine/SetupForms.h"

namespace klonar::setup::wizard {

// The wizard's pages: each call creates its page anew, shows it modally and frees it.
// "Прервать установку" throws klonar::Abort.
class QtSetupForms : public SetupForms {
 public:
  std::optional<std::string> chooseScript(const std::vector<std::string>& names) override;
  int hello(SetupEngine& engine) override;
  int directories(SetupEngine& engine) override;
  int types(SetupEngine& engine) override;
  int userGroups(SetupEngine& engine) override;
  int summary(SetupEngine& engine) override;
  EndChoice end(SetupEngine& engine) override;
};

}  // namespace klonar::setup::wizard
