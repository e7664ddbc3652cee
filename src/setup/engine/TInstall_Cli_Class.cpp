#include "setup/engine/TInstall_Cli_Class.h"

#include <algorithm>

#include "base/Error.h"
#include "base/Text.h"
#include "base/WinPath.h"
#include "framework/Events.h"
#include "framework/Prompter.h"
#include "platform/RunAndWait.h"

namespace klonar::setup {
namespace {

// The chooser's mask "*.isr", letter case ignored as Windows does.
bool isScriptName(const std::string& name) {
  return name.size() > 4 && text::endsWithNoCase(name, ".isr");
}

}  // namespace

TInstall_Cli_Class::TInstall_Cli_Class(SetupServices services)
    : services_(std::move(services)),
      targets_(services_.fileSystem, services_.workingFolder, /*targetsOnMappedDrives=*/true) {}

TInstall_Cli_Class::~TInstall_Cli_Class() = default;

void TInstall_Cli_Class::CreateDataModule() {
  dmSetupClient_ = std::make_unique<TdmSetupClient>();
}

void TInstall_Cli_Class::DestroyDataModule() {
  dmSetupClient_.reset();
}

void TInstall_Cli_Class::Run() {
  LastResult = 1;
  CreateDataModule();
  struct Destroy {
    TInstall_Cli_Class& engine;
    ~Destroy() {
      engine.DestroyDataModule();
      // The run is over: the installation folder is free for another.
      engine.folderLock_.unlock();
      engine.journal_.close();
    }
  } destroy{*this};
  if (SelectScript() != 1) return;
  LoadScript();
  RunWizard();
}

std::uint16_t TInstall_Cli_Class::SelectScript() {
  std::vector<std::string> names;
  for (const platform::DirEntry& e : fs_.list(services_.programFolder))
    if (!e.isDirectory && isScriptName(e.name)) names.push_back(e.name);
  if (names.empty()) {
    ErrorBox("Файлов установки не найдено!");
    return 2;
  }
  std::string chosen = names.front();
  if (names.size() > 1) {
    std::optional<std::string> name = services_.forms.chooseScript(names);
    if (!name) return 2;
    chosen = *name;
  }
  ScriptPath = winpath::directoryForm(services_.programFolder) + chosen;
  return 1;
}

void TInstall_Cli_Class::ErrorBox(const std::string& text) {
  ++ErrorBoxesShown;
  services_.prompter.errorBox(text);
}

int TInstall_Cli_Class::RunAndWait(const std::string& program, const std::string& parameters,
                                   const std::string& workingFolder, int windowState) {
  std::filesystem::path folder =
      workingFolder.empty() ? std::filesystem::path() : fs_.native(workingFolder);
  framework::Events& events = services_.events;
  return platform::runAndWait(fs_.native(program), parameters, folder,
                              static_cast<platform::WindowState>(std::clamp(windowState, 0, 3)),
                              [&events] {
                                events.processEvents();
                                return !events.cancelled();
                              });
}

}  // namespace klonar::setup
