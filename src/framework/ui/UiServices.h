#pragma once

#include <string>

namespace klonar::framework {
class Prompter;
class SettingsStore;
}  // namespace klonar::framework
namespace klonar::platform {
class FileSystem;
}

namespace klonar::framework::ui {

// What every window of the program shares, set once by the program's start-up (the shared
// data module) and by tests: the prompter of boxes and dialogs, the settings store of
// window placements and grid states, the file system, and the program name the store
// files settings under. Objects set must outlive their use; setting null goes back to the
// default.

// The prompter; a Qt prompter when none is set.
Prompter& uiPrompter();
void setUiPrompter(Prompter* prompter);
// The settings store; null when the program has none (placements and grid states are then
// neither restored nor saved).
SettingsStore* uiSettingsStore();
void setUiSettingsStore(SettingsStore* store);
// The file system; the process-wide local one when none is set.
platform::FileSystem& uiFileSystem();
void setUiFileSystem(platform::FileSystem* fs);
// The program name of the stored settings: the executable's file name unless set.
std::string uiProgramName();
void setUiProgramName(std::string name);

}  // namespace klonar::framework::ui
