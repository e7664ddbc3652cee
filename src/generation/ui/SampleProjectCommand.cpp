#include "generation/ui/SampleProjectCommand.h"

#include <QTabWidget>
#include <typeinfo>

#include "db/Connection.h"
#include "framework/Prompter.h"
#include "generation/GenDB.h"
#include "generation/PasswordsPage.h"
#include "generation/RunServices.h"
#include "generation/SampleProject.h"
#include "generation/ui/CommandRunner.h"
#include "generation/ui/TfmGenDB.h"
#include "platform/DataFolder.h"
#include "platform/MachineProfile.h"
#include "shell/TdmKlonarConn.h"
#include "shell/ui/KlonarShell.h"
#include "shell/ui/TfmKlonars.h"

namespace klonar::generation::ui {
namespace {

constexpr const char* kTitle = "Пример проекта";

std::string sampleFolder(shell::ui::KlonarShell& shell) {
  std::string folder = shell.paths().folder;
  if (folder.empty()) folder = platform::DataFolder::of().path().string();
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + "sample";
}

void openOn(shell::ui::KlonarShell& shell, RunServices& run, int projectId) {
  QMdiArea* workspace = shell.mainWindow()->workspace();
  bool wasOpen = framework::ui::TMDIChild::findOpen(workspace, typeid(TfmGenDB)) != nullptr;
  TfmGenDB* w = framework::ui::TMDIChild::Create<TfmGenDB>(
      workspace, shell.session().dmKlonarConn->cnKlonar(), run);
  // An open window shows the projects as it read them: the sample's rows are new.
  if (wasOpen) w->gen().open();
  w->gen().selectProject(projectId);
  w->pcPages()->setCurrentIndex(0);
  w->bringToFront();
}

}  // namespace

void runSampleProject(shell::ui::KlonarShell& shell, RunServices& run) {
  if (CommandRunner::running()) return;
  framework::Prompter& prompter = shell.prompter();
  db::Connection& metadata = shell.session().dmKlonarConn->cnKlonar();
  if (!metadata.isOpen()) {
    prompter.errorBox(
        "Пример проекта создаётся в базе метаданных, а соединения с ней нет.\r"
        "Войдите в базу метаданных (\"Войти под другим именем\") и повторите команду.");
    return;
  }
  SampleProject sample(sampleFolder(shell));
  int id = sample.find(metadata);
  if (sample.exists(metadata, shell.fileSystem())) {
    framework::Answer a = prompter.askYesNo(
        "Пример проекта уже создан.\rСоздать его заново? Данные, перекачанные в новую базу "
        "примера, будут потеряны.",
        kTitle, framework::Icon::Question);
    if (a != framework::Answer::Yes) {
      if (id != 0) openOn(shell, run, id);
      return;
    }
  }
  // The sample's databases may be held by the working connections of an earlier run.
  run.cnSource.close();
  run.cnRecipient.close();
  // They are made with the login a run uses by default (page "Пароли").
  LoginFields login = PasswordsPage::defaultLogin(platform::MachineProfile::load());
  db::ConnectionParams owner;
  owner.user = login.user;
  owner.password = login.password;
  bool built =
      CommandRunner::run({}, [&] { id = sample.build(metadata, owner, shell.fileSystem()); });
  if (built) openOn(shell, run, id);
}

}  // namespace klonar::generation::ui
