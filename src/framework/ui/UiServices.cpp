#include "framework/ui/UiServices.h"

#include "framework/ui/QtPrompter.h"
#include "platform/LocalFileSystem.h"
#include "platform/SystemInfo.h"

namespace klonar::framework::ui {

namespace {
Prompter* prompter = nullptr;
SettingsStore* store = nullptr;
platform::FileSystem* fileSystem = nullptr;
std::string programName;
}  // namespace

Prompter& uiPrompter() {
  static QtPrompter fallback;
  return prompter ? *prompter : fallback;
}

void setUiPrompter(Prompter* p) {
  prompter = p;
}

SettingsStore* uiSettingsStore() {
  return store;
}

void setUiSettingsStore(SettingsStore* s) {
  store = s;
}

platform::FileSystem& uiFileSystem() {
  return fileSystem ? *fileSystem : platform::LocalFileSystem::instance();
}

void setUiFileSystem(platform::FileSystem* fs) {
  fileSystem = fs;
}

std::string uiProgramName() {
  return programName.empty() ? platform::programFileName() : programName;
}

void setUiProgramName(std::string name) {
  programName = std::move(name);
}

}  // namespace klonar::framework::ui
