#include "setup/wizard/SetupProgram.h"

#include <QApplication>

#include "base/Error.h"
#include "framework/ui/ProgramStyle.h"
#include "platform/LocalFileSystem.h"
#include "platform/MachineRegistry.h"
#include "platform/SystemInfo.h"
#include "platform/SystemPath.h"
#include "setup/engine/SetupEngine.h"
#include "setup/wizard/QtEvents.h"
#include "setup/wizard/QtSetupForms.h"
#include "setup/wizard/QtSetupLogWindow.h"
#include "setup/wizard/WizardPrompter.h"

namespace klonar::setup::wizard {

void setUpApplication() {
  QApplication::setApplicationName(QStringLiteral("Программа установки"));
  QApplication::setQuitOnLastWindowClosed(false);
  framework::ui::ProgramStyle::install();
}

int runSetupWizard(platform::LocalFileSystem& fs, platform::MachineRegistry& registry,
                   platform::RestartRequest& restart) {
  setUpApplication();
  WizardPrompter prompter(fs);
  QtEvents events;
  QtSetupForms forms;
  SetupEngine engine(
      SetupServices{fs, prompter, events, registry, restart, forms,
                    [] { return std::make_unique<QtSetupLogWindow>(); },
                    platform::toSystemPath(fs.profile(), platform::programFolder()),
                    platform::toSystemPath(fs.profile(), std::filesystem::current_path())});
  try {
    engine.run();
  } catch (const Abort&) {
  } catch (const Error& e) {
    prompter.errorBox(e.text());
    return 1;
  }
  return 0;
}

}  // namespace klonar::setup::wizard
