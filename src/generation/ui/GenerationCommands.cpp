#include "generation/ui/GenerationCommands.h"

#include "db/Connection.h"
#include "generation/PasswordsPage.h"
#include "generation/RunServices.h"
#include "generation/ui/SampleProjectCommand.h"
#include "generation/ui/TfmCopyTable.h"
#include "generation/ui/TfmGenDB.h"
#include "platform/MachineProfile.h"
#include "shell/TdmKlonarConn.h"
#include "shell/ui/KlonarShell.h"
#include "shell/ui/TdmKlonars.h"
#include "shell/ui/TfmKlonars.h"

namespace klonar::generation::ui {

void installGenerationCommands(shell::ui::KlonarShell& shell, shell::ui::TdmKlonars& dmKlonars) {
  // The working connections cnSource and cnRecipient with the run services around them,
  // shared by the generation and table copy windows. Until a generation command sets their
  // logins they hold the defaults of the page "Пароли" (the table copy sets only their
  // databases).
  RunServices& run = dmKlonars.provide(std::make_unique<RunServices>(
      shell.log(), shell.prompter(), shell.events(), shell.fileSystem()));
  run.showLog = [&shell] { shell.showLog(); };
  LoginFields login = PasswordsPage::defaultLogin(platform::MachineProfile::load());
  for (db::Connection* c : {&run.cnSource, &run.cnRecipient}) {
    c->setParam("User_Name", login.user);
    c->setParam("Password", login.password);
    c->setParam("SQLDialect", login.dialect);
    c->setParam("ServerCharSet", login.charset);
  }
  shell::ui::KlonarShell* s = &shell;
  RunServices* r = &run;
  dmKlonars.setCommand("acKlonarGenBD", [s, r] {
    framework::ui::TMDIChild::Create<TfmGenDB>(s->mainWindow()->workspace(),
                                               s->session().dmKlonarConn->cnKlonar(), *r);
  });
  dmKlonars.setCommand("acKlonarCopyTable", [s, r] {
    framework::ui::TMDIChild::Create<TfmCopyTable>(s->mainWindow()->workspace(), *r);
  });
  dmKlonars.setCommand("acKlonarSample", [s, r] { runSampleProject(*s, *r); });
}

}  // namespace klonar::generation::ui
