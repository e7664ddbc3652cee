// The wizard's page order and the operations behind its pages.

#include "base/Text.h"
#include "framework/Prompter.h"
#include "platform/RestartRequest.h"
#include "platform/SystemPath.h"
#include "setup/engine/SetupEngine.h"

namespace klonar::setup {

bool SetupEngine::dialogSwitchedOn(int id) {
  db::DataSet& dialogs = dm().mtDialogs;
  if (!dialogs.isActive()) return false;
  int field = dialogs.field("ID").index();
  for (int r = 0; r < dialogs.recordCount(); ++r)
    if (!dialogs.valueAt(r, field).isNull() && dialogs.valueAt(r, field).toInt() == id) return true;
  return false;
}

void SetupEngine::runWizard() {
  TdmSetupClient::open(dm().mtUninstall);
  int position = 1;
  for (;;) {
    switch (position) {
      case 1:
        if (showHelloPage() == kPageBack) return;
        position = 2;
        break;
      case 2:
        if (showDirectoryPage() == kPageBack) {
          position = 1;
        } else {
          chooseBackupFolder();
          position = 3;
        }
        break;
      case 3:
        position = showTypesPage() == kPageBack ? 2 : 4;
        break;
      case 4:
        if (showUserPage() == kPageBack) {
          position = 3;
        } else {
          buildCopyList();
          position = 5;
        }
        break;
      case 5:
        if (showSummaryPage() == kPageBack) {
          position = 4;
        } else if (checkBeforeCopy() && beginInstallation()) {
          position = 6;
        } else {
          if (!services_.forms.goBackAfterRefusal(*this)) return;
          LastResult = kPageBack;  // pages that are not shown pass it on backwards
        }
        break;
      case 6:
        if (install() == 1) writeInstalledList();
        position = 7;
        break;
      default:
        showEndPage();
        return;
    }
  }
}

std::uint16_t SetupEngine::showHelloPage() {
  if (dialogSwitchedOn(1)) LastResult = static_cast<std::uint16_t>(services_.forms.hello(*this));
  return LastResult;
}

std::uint16_t SetupEngine::showDirectoryPage() {
  if (!dialogSwitchedOn(6)) return LastResult;
  userSetDirectories_.clear();
  findSystemFolders();
  recomputeDirectories();
  fillDirectoryDefaults();
  applyDefaultsToGrid();
  if (dm().mtDirInst.isActive()) dm().mtDirInst.first();
  LastResult = static_cast<std::uint16_t>(services_.forms.directories(*this));
  // A path typed and not confirmed before "Далее >" counts as confirmed: the targets take
  // the paths the page showed last.
  db::DataSet& grid = dm().mtDirInst;
  if (LastResult == kPageNext && grid.isActive() && grid.state() != db::DataSet::State::Browse)
    confirmDirectoryEdit();
  return LastResult;
}

std::uint16_t SetupEngine::showTypesPage() {
  if (dialogSwitchedOn(7)) LastResult = static_cast<std::uint16_t>(services_.forms.types(*this));
  return LastResult;
}

std::uint16_t SetupEngine::showUserPage() {
  if (SetupType == 4) LastResult = static_cast<std::uint16_t>(services_.forms.userGroups(*this));
  return LastResult;
}

std::uint16_t SetupEngine::showSummaryPage() {
  if (dialogSwitchedOn(9)) LastResult = static_cast<std::uint16_t>(services_.forms.summary(*this));
  return LastResult;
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
  db::DataSet& info = dm().mtSetupInfo;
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
  db::DataSet& grid = dm().mtDirInst;
  if (!grid.isActive() || grid.isEmpty()) return;
  grid.checkBrowseMode();
  std::string name = fieldText(grid, "ValueName");
  std::string path = fieldText(grid, "RealPath");
  if (path != expandDirectoryTags(name, fieldText(grid, "DirectoryName"), path))
    userSetDirectories_.insert(name);
  storeEditedDirectory();
  recomputeDirectories();
  grid.locate("ValueName", db::Value::text(name));
}

}  // namespace klonar::setup
