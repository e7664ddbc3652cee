// The wizard's page order and the operations behind its pages.

#include "base/Text.h"
#include "framework/Prompter.h"
#include "platform/RestartRequest.h"
#include "platform/SystemPath.h"
#include "setup/engine/TInstall_Cli_Class.h"

namespace klonar::setup {

bool TInstall_Cli_Class::DialogSwitchedOn(int id) {
  db::DataSet& dialogs = dm().mtDialogs;
  if (!dialogs.isActive()) return false;
  int field = dialogs.field("ID").index();
  for (int r = 0; r < dialogs.recordCount(); ++r)
    if (!dialogs.valueAt(r, field).isNull() && dialogs.valueAt(r, field).toInt() == id) return true;
  return false;
}

void TInstall_Cli_Class::RunWizard() {
  TdmSetupClient::open(dm().mtUninstall);
  int position = 1;
  for (;;) {
    switch (position) {
      case 1:
        if (ShowHelloPage() == kPageBack) return;
        position = 2;
        break;
      case 2:
        if (ShowDirectoryPage() == kPageBack) {
          position = 1;
        } else {
          ChooseBackupDir();
          position = 3;
        }
        break;
      case 3:
        position = ShowTypesPage() == kPageBack ? 2 : 4;
        break;
      case 4:
        if (ShowUserPage() == kPageBack) {
          position = 3;
        } else {
          BuildCopyList();
          position = 5;
        }
        break;
      case 5:
        if (ShowSummaryPage() == kPageBack) {
          position = 4;
        } else if (CheckBeforeCopy() && BeginInstallation()) {
          position = 6;
        } else {
          if (!services_.forms.goBackAfterRefusal(*this)) return;
          LastResult = kPageBack;  // pages that are not shown pass it on backwards
        }
        break;
      case 6:
        if (Install() == 1) WriteInstalledList();
        position = 7;
        break;
      default:
        ShowEndPage();
        return;
    }
  }
}

std::uint16_t TInstall_Cli_Class::ShowHelloPage() {
  if (DialogSwitchedOn(1)) LastResult = static_cast<std::uint16_t>(services_.forms.hello(*this));
  return LastResult;
}

std::uint16_t TInstall_Cli_Class::ShowDirectoryPage() {
  if (!DialogSwitchedOn(6)) return LastResult;
  userSetDirectories_.clear();
  PrepareSystemPaths();
  RecomputeDirectories();
  InitDirectoryDefaults();
  ApplyDefaultsToGrid();
  if (dm().mtDirInst.isActive()) dm().mtDirInst.first();
  LastResult = static_cast<std::uint16_t>(services_.forms.directories(*this));
  // A path typed and not confirmed before "Далее >" counts as confirmed: the targets take
  // the paths the page showed last.
  db::DataSet& grid = dm().mtDirInst;
  if (LastResult == kPageNext && grid.isActive() && grid.state() != db::DataSet::State::Browse)
    ConfirmDirectoryEdit();
  return LastResult;
}

std::uint16_t TInstall_Cli_Class::ShowTypesPage() {
  if (DialogSwitchedOn(7)) LastResult = static_cast<std::uint16_t>(services_.forms.types(*this));
  return LastResult;
}

std::uint16_t TInstall_Cli_Class::ShowUserPage() {
  if (SetupType == 4) LastResult = static_cast<std::uint16_t>(services_.forms.userGroups(*this));
  return LastResult;
}

std::uint16_t TInstall_Cli_Class::ShowSummaryPage() {
  if (DialogSwitchedOn(9)) LastResult = static_cast<std::uint16_t>(services_.forms.summary(*this));
  return LastResult;
}

void TInstall_Cli_Class::ShowEndPage() {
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

std::vector<std::string> TInstall_Cli_Class::SummaryLines() {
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

void TInstall_Cli_Class::ConfirmDirectoryEdit() {
  db::DataSet& grid = dm().mtDirInst;
  if (!grid.isActive() || grid.isEmpty()) return;
  grid.checkBrowseMode();
  std::string name = fieldText(grid, "ValueName");
  std::string path = fieldText(grid, "RealPath");
  if (path != ExpandDirTags(name, fieldText(grid, "DirectoryName"), path))
    userSetDirectories_.insert(name);
  StoreEditedDirectory();
  RecomputeDirectories();
  grid.locate("ValueName", db::Value::text(name));
}

}  // namespace klonar::setup
