#include "setup/engine/SetupEngine.h"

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

SetupEngine::SetupEngine(SetupServices services)
    : services_(std::move(services)),
      targets_(services_.fileSystem, services_.workingFolder, /*targetsOnMappedDrives=*/true) {}

SetupEngine::~SetupEngine() = default;

void SetupEngine::createTables() {
  tables_ = std::make_unique<EngineTables>();
}

void SetupEngine::destroyTables() {
  tables_.reset();
}

void SetupEngine::run() {
  progress_.lastResult = PageResult::Next;
  createTables();
  struct Destroy {
    SetupEngine& engine;
    ~Destroy() {
      engine.destroyTables();
      // The run is over: the installation folder is free for another.
      engine.folderLock_.unlock();
      engine.journal_.close();
    }
  } destroy{*this};
  std::optional<std::string> script = selectScript();
  if (!script) return;
  loadScript(*script);
  runWizard();
}

std::optional<std::string> SetupEngine::selectScript() {
  std::vector<std::string> names;
  for (const platform::DirEntry& e : fs_.list(services_.programFolder))
    if (!e.isDirectory && isScriptName(e.name)) names.push_back(e.name);
  if (names.empty()) {
    showError("Файлов установки не найдено!");
    return std::nullopt;
  }
  std::string chosen = names.front();
  if (names.size() > 1) {
    std::optional<std::string> name = services_.forms.chooseScript(names);
    if (!name) return std::nullopt;
    chosen = *name;
  }
  return winpath::directoryForm(services_.programFolder) + chosen;
}

void SetupEngine::showError(const std::string& text) {
  ++progress_.errorBoxesShown;
  services_.prompter.errorBox(text);
}

int SetupEngine::runAndWait(const std::string& program, const std::string& parameters,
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
