#pragma once

#include <optional>
#include <string>

#include "framework/SettingsSchema.h"
#include "framework/SettingsStore.h"
#include "framework/ui/UiServices.h"
#include "support/TempDatabase.h"

namespace klonar::test {

// The windows' settings store of a Qt test (what the designer's start-up sets): a store of
// its own, made the windows' store under the program name "klonar" for the life of the
// object; its end gives the windows back the store and the program name they had before.
// Windows keep the store they found to save their state when they close: a fixture holds
// the object before its window frame (std::optional, emplaced by the tests that want a
// store), so that the windows, however the test ends, go while the store and its database
// are still there. Header only: it is for the tests that link the Qt parts.
class ScopedUiSettingsStore {
 public:
  // A store whose names the test sets (it may name a database that is not there).
  ScopedUiSettingsStore(framework::Prompter& prompter, platform::FileSystem& fs)
      : store_(prompter, fs),
        previous_(framework::ui::uiSettingsStore()),
        previousName_(framework::ui::uiProgramName()) {
    framework::ui::setUiSettingsStore(&store_);
    framework::ui::setUiProgramName("klonar");
  }
  // The same with a new settings database of its own, the file named in a temporary
  // folder (database()); the test names it as the store's.
  ScopedUiSettingsStore(framework::Prompter& prompter, platform::FileSystem& fs,
                        const std::string& databaseFile)
      : database_(std::in_place, framework::SettingsSchema::statements(), 1, "WIN1251",
                  databaseFile),
        store_(prompter, fs),
        previous_(framework::ui::uiSettingsStore()),
        previousName_(framework::ui::uiProgramName()) {
    framework::ui::setUiSettingsStore(&store_);
    framework::ui::setUiProgramName("klonar");
  }
  ~ScopedUiSettingsStore() {
    framework::ui::setUiSettingsStore(previous_);
    framework::ui::setUiProgramName(previousName_);
  }
  ScopedUiSettingsStore(const ScopedUiSettingsStore&) = delete;
  ScopedUiSettingsStore& operator=(const ScopedUiSettingsStore&) = delete;

  framework::SettingsStore& operator*() { return store_; }
  framework::SettingsStore* operator->() { return &store_; }
  // The path of its own settings database ("" without one).
  std::string database() const { return database_ ? database_->path() : std::string(); }

 private:
  std::optional<TempDatabase> database_;
  framework::SettingsStore store_;
  framework::SettingsStore* previous_;
  std::string previousName_;
};

}  // namespace klonar::test
