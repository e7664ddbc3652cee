#pragma once

#include <optional>
#include <string>
#include <vector>

#include "setup/engine/WizardPages.h"

namespace klonar::setup {

class SetupEngine;

// The setup program's windows, as the engine calls them. The wizard's Qt pages implement
// it, the silent mode answers from its options, tests script it. Pages reach the engine's
// state and tables through the engine they are given.
class SetupForms {
 public:
  enum class EndChoice { RestartNow, RestartLater };

  virtual ~SetupForms() = default;

  // The chooser "Файл установки" over the script names of the program's folder (several);
  // the chosen name, nothing when cancelled.
  virtual std::optional<std::string> chooseScript(const std::vector<std::string>& names) = 0;
  // Shows one of the wizard's pages (Hello to Summary, see WizardPage) and returns how it
  // was left.
  virtual PageResult showPage(WizardPage page, SetupEngine& engine) = 0;
  // End "Завершение установки".
  virtual EndChoice end(SetupEngine& engine) = 0;
  // The checks before the copy run refused it (their message box has been shown). True
  // goes back through the pages, as "< Назад" on the summary page does, so the user can
  // choose other folders or groups; false ends the program without installing.
  virtual bool goBackAfterRefusal(SetupEngine& engine) { return true; }
};

}  // namespace klonar::setup
