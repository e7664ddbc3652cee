// The wizard's page table and the operations behind its pages.

#include "base/Text.h"
#include "framework/Prompter.h"
#include "platform/RestartRequest.h"
#include "platform/SystemPath.h"
#include "setup/engine/SetupEngine.h"

namespace klonar::setup {
namespace {

// The parts of the page table that several rows share.
bool always(SetupEngine&) {
  return true;
}

template <DialogId id>
bool switchedOn(SetupEngine& engine) {
  return engine.dialogSwitchedOn(id);
}

// A page that the setup forms show with nothing to prepare.
template <WizardPage page>
PageResult formsPage(SetupEngine& engine) {
  return engine.showPage(page);
}

}  // namespace

bool SetupEngine::dialogSwitchedOn(DialogId id) {
  db::DataSet& dialogs = tables().mtDialogs;
  if (!dialogs.isActive()) return false;
  int field = dialogs.field("ID").index();
  for (int r = 0; r < dialogs.recordCount(); ++r)
    if (!dialogs.valueAt(r, field).isNull() &&
        dialogs.valueAt(r, field).toInt() == static_cast<int>(id))
      return true;
  return false;
}

const std::vector<WizardStep>& SetupEngine::wizardSteps() {
  using E = SetupEngine&;
  // Id, name, shown when, the page's step, what "Далее >" does.
  static const std::vector<WizardStep> steps{
      {WizardPage::Hello, "hello", switchedOn<DialogId::Hello>, formsPage<WizardPage::Hello>,
       nullptr},
      {WizardPage::Directories, "directories", switchedOn<DialogId::Directories>,
       [](E e) { return e.showDirectoryPage(); }, [](E e) { return e.chooseBackupFolder(), true; }},
      {WizardPage::Types, "types", switchedOn<DialogId::Types>, formsPage<WizardPage::Types>,
       nullptr},
      {WizardPage::UserGroups, "user", [](E e) { return e.setupType() == SetupType::Custom; },
       formsPage<WizardPage::UserGroups>, [](E e) { return e.buildCopyList(), true; }},
      {WizardPage::Summary, "summary", switchedOn<DialogId::Summary>,
       formsPage<WizardPage::Summary>,
       [](E e) { return e.checkBeforeCopy() && e.beginInstallation(); }},
      {WizardPage::CopyRun, "copy", always, [](E e) { return e.install(), PageResult::Next; },
       [](E e) { return e.writeInstalledList(), true; }},
      {WizardPage::End, "end", always, [](E e) { return e.showEndPage(), PageResult::Next; },
       nullptr},
  };
  return steps;
}

const char* SetupEngine::pageName(WizardPage page) {
  for (const WizardStep& step : wizardSteps())
    if (step.page == page) return step.name;
  return "";
}

void SetupEngine::runWizard() {
  EngineTables::open(tables().mtUninstall);
  const std::vector<WizardStep>& steps = wizardSteps();
  for (size_t at = 0; at < steps.size();) {
    const WizardStep& step = steps[at];
    if (step.shown(*this)) progress_.lastResult = step.show(*this);
    if (progress_.lastResult == PageResult::Back) {
      if (at == 0) return;
      --at;
    } else if (!step.next || step.next(*this)) {
      ++at;
    } else {
      if (!services_.forms.goBackAfterRefusal(*this)) return;
      progress_.lastResult = PageResult::Back;  // pages that are not shown pass it on backwards
    }
  }
}

PageResult SetupEngine::showPage(WizardPage page) {
  return services_.forms.showPage(page, *this);
}

PageResult SetupEngine::showDirectoryPage() {
  choices_.userSetDirectories.clear();
  findSystemFolders();
  recomputeDirectories();
  fillDirectoryDefaults();
  applyDefaultsToGrid();
  if (tables().mtDirInst.isActive()) tables().mtDirInst.first();
  PageResult result = showPage(WizardPage::Directories);
  // A path typed and not confirmed before "Далее >" counts as confirmed: the targets take
  // the paths the page showed last.
  db::DataSet& grid = tables().mtDirInst;
  if (result == PageResult::Next && grid.isActive() && grid.state() != db::DataSet::State::Browse)
    confirmDirectoryEdit();
  return result;
}

void SetupEngine::showEndPage() {
  if (services_.forms.end(*this) != SetupForms::EndChoice::RestartNow) return;
  framework::Prompter& prompter = services_.prompter;
  // Nothing installed here needs a restart: it happens only when asked for twice, and a
  // restart that is not allowed is said once, with the installation complete.
  auto notAllowed = [&](const std::string& why) {
    prompter.message("Перезагрузить компьютер нельзя: " + why +
                         ".\rУстановка завершена, перезагрузите компьютер позже.",
                     "Завершение установки", framework::Icon::Information);
  };
  std::string why;
  if (!services_.restart.canRestart(&why)) return notAllowed(why);
  if (prompter.askYesNo("Перезагрузить компьютер сейчас?\rНесохранённые данные других программ "
                        "будут потеряны.",
                        "Завершение установки",
                        framework::Icon::Question) != framework::Answer::Yes)
    return;
  if (!services_.restart.requestRestart(&why)) notAllowed(why);
}

std::vector<std::string> SetupEngine::summaryLines() {
  std::vector<std::string> lines{"Копируемая информация:"};
  db::DataSet& info = tables().mtSetupInfo;
  forEachRecord(info, [&] {
    lines.push_back(std::string("  Копируем ") +
                    (fieldText(info, "IsFile") != "Y" ? "каталог " : "") + "из " +
                    platform::shownPath(fieldText(info, "FileFrom")));
    lines.push_back("           в " + platform::shownPath(fieldText(info, "FileTo")));
  });
  lines.push_back("");
  lines.push_back("Всего " + std::to_string(recordCount(info)) + " файлов.");
  return lines;
}

void SetupEngine::confirmDirectoryEdit() {
  db::DataSet& grid = tables().mtDirInst;
  if (!grid.isActive() || grid.isEmpty()) return;
  grid.checkBrowseMode();
  std::string name = fieldText(grid, "ValueName");
  std::string path = fieldText(grid, "RealPath");
  if (path != expandDirectoryTags(name, fieldText(grid, "DirectoryName"), path))
    choices_.userSetDirectories.insert(name);
  storeEditedDirectory();
  recomputeDirectories();
  grid.locate("ValueName", db::Value::text(name));
}

}  // namespace klonar::setup
