#include "setup/wizard/QtSetupForms.h"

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

template <typename Page>
int show(Page& page, int result) {
  if (page.aborted()) throw Abort();
  return result;
}

}  // namespace

std::optional<std::string> QtSetupForms::chooseScript(const std::vector<std::string>& names) {
  TfmIniFiles_List form(names);
  return form.choose();
}

int QtSetupForms::hello(SetupEngine& engine) {
  TfmSetup_Hello page(engine);
  return show(page, page.run());
}

int QtSetupForms::directories(SetupEngine& engine) {
  TfmDirectorySetups page(engine);
  return show(page, page.run());
}

int QtSetupForms::types(SetupEngine& engine) {
  TfmTypesSetups page(engine);
  return show(page, page.runAndStore());
}

int QtSetupForms::userGroups(SetupEngine& engine) {
  TfmUserSetups page(engine);
  return show(page, page.run());
}

int QtSetupForms::summary(SetupEngine& engine) {
  TfmViewCopyDatas page(engine);
  return show(page, page.run());
}

SetupForms::EndChoice QtSetupForms::end(SetupEngine&) {
  TfmEnd_Setups page;
  return page.run();
}

}  // namespace klonar::setup::wizard
