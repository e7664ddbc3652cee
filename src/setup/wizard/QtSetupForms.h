#pragma once

#include "setup/engine/SetupForms.h"

namespace klonar::setup::wizard {

// The wizard's pages: each call creates its page anew, shows it modally and frees it.
// "Прервать установку" throws klonar::Abort.
class QtSetupForms : public SetupForms {
 public:
  std::optional<std::string> chooseScript(const std::vector<std::string>& names) override;
  PageResult showPage(WizardPage page, SetupEngine& engine) override;
  EndChoice end(SetupEngine& engine) override;
};

}  // namespace klonar::setup::wizard
