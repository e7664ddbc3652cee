#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "setup/engine/SetupForms.h"

namespace klonar::setup::silent {

// The answers of an unattended run.
struct SilentAnswers {
  std::optional<std::string> script;
  std::optional<SetupType> type;  // given by --type
  std::optional<std::set<long long>> groups;
  std::vector<std::pair<std::string, std::string>> dirs;  // VALUENAME, PATH
  bool restart = false;
};

// Pages that press "Далее >" with the answers. Answers the script gives no page for, or
// that name entries or groups the script does not have, are usage errors (klonar::Error of
// kind UsageError), found at the first page or, without pages, when the copy run starts
// (checkScript).
class SilentForms : public SetupForms {
 public:
  explicit SilentForms(SilentAnswers answers) : answers_(std::move(answers)) {}

  // Refuses answers the loaded script has no page for (once).
  void checkScript(SetupEngine& engine);

  std::optional<std::string> chooseScript(const std::vector<std::string>& names) override;
  PageResult showPage(WizardPage page, SetupEngine& engine) override;
  EndChoice end(SetupEngine& engine) override;
  // Nobody can choose other folders: the run ends without installing.
  bool goBackAfterRefusal(SetupEngine&) override { return false; }

 private:
  // The answers of the pages that take any.
  void enterDirectories(SetupEngine& engine);
  void markGroups(SetupEngine& engine);
  SilentAnswers answers_;
  bool checked_ = false;
};

}  // namespace klonar::setup::silent
