#include "generation/ui/GenerationCommands.h"

#include "generation/ui/SampleProjectCommand.h"
#include "generation/ui/TfmCopyTable.h"
#include "generation/ui/TfmGenDB.h"
#include "shell/TdmKlonarConn.h"
#include "shell/ui/KlonarShell.h"
#include "shell/ui/TdmKlonars.h"
#include "shell/ui/TfmKlonars.h"

namespace klonar::generation::ui {

void installGenerationCommands(shell::ui::KlonarShell& shell, shell::ui::TdmKlonars& dmKlonars) {
  shell::ui::KlonarShell* s = &shell;
  shell::ui::TdmKlonars* dm = &dmKlonars;
  dmKlonars.setCommand("acKlonarGenBD", [s, dm] {
    framework::ui::TMDIChild::Create<TfmGenDB>(s->mainWindow()->workspace(),
                                               s->session().dmKlonarConn->cnKlonar(), dm->run());
  });
  dmKlonars.setCommand("acKlonarCopyTable", [s, dm] {
    framework::ui::TMDIChild::Create<TfmCopyTable>(s->mainWindow()->workspace(), dm->run());
  });
  dmKlonars.setCommand("acKlonarSample", [s, dm] { runSampleProject(*s, *dm); });
}

}  // namespace klonar::generation::ui
