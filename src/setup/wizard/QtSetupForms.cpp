#include "setup/wizard/QtSetupForms.h"

#include <utility>

#include "base/Error.h"
#include "setup/wizard/TfmDirectorySetups.h"
#include "setup/wizard/TfmEnd_Setups.h"
#include "setup/wizard/TfmIniFiles_List.h"
#include "setup/wizard/TfmSetup_Hello.h"
#include "setup/wizard/TfmTypesSetups.h"
#include "setup/wizard/TfmUserSetups.h"
#include "setup/wizard/TfmViewCopyDatas.h"

namespace klonar::setup::wizard {
namespace {

// Creates the page anew over the engine, shows it modally and frees it.
template <typename Page>
PageResult show(SetupEngine& engine) {
  Page page(engine);
  PageResult result = page.run();
  if (page.aborted()) throw Abort();
  return result;
}

// The window of each page.
const std::pair<WizardPage, PageResult (*)(SetupEngine&)> kWindows[] = {
    {WizardPage::Hello, &show<TfmSetup_Hello>},
    {WizardPage::Directories, &show<TfmDirectorySetups>},
    {WizardPage::Types, &show<TfmTypesSetups>},
    {WizardPage::UserGroups, &show<TfmUserSetups>},
    {WizardPage::Summary, &show<TfmViewCopyDatas>},
};

}  // namespace

std::optional<std::string> QtSetupForms::chooseScript(const std::vector<std::string>& names) {
  TfmIniFiles_List form(names);
  return form.choose();
}

PageResult QtSetupForms::showPage(WizardPage page, SetupEngine& engine) {
  for (const auto& [kind, window] : kWindows)
    if (kind == page) return window(engine);
  return PageResult::Next;
}

SetupForms::EndChoice QtSetupForms::end(SetupEngine&) {
  TfmEnd_Setups page;
  return page.run();
}

}  // namespace klonar::setup::wizard
