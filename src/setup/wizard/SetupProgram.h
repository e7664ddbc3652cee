#pragma once

namespace klonar::platform {
class LocalFileSystem;
class MachineRegistry;
class RestartRequest;
}  // namespace klonar::platform

namespace klonar::framework {
class Prompter;
}

namespace klonar::setup::wizard {

class QtSetupForms;

// The application's title "Программа установки" and the program's style (a QApplication
// must exist). Every page's window title stays its caption alone: the title is the
// application's name, not a display name that Qt would append to each window title.
void setUpApplication();

// The program start of the wizard (a QApplication must exist): the application title
// "Программа установки", the engine with the wizard's pages, log window and boxes, Run.
// An error that ends the run is shown in an error box. Returns the program's exit code
// (0, or 1 after such an error). The folders come from the running program and the
// current folder.
int runSetupWizard(platform::LocalFileSystem& fs, platform::MachineRegistry& registry,
                   platform::RestartRequest& restart);

}  // namespace klonar::setup::wizard
