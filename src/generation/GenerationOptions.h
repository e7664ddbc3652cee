#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace klonar {
class IniFile;
}

namespace klonar::generation {

// The option check boxes of the generation window, named for what they switch (all() gives
// each one's component name and its plain --set name). The kept ones are saved when the
// window closes and restored when it opens; the others start at their default every time.
struct GenerationOptions {
  bool disableTriggers = true;  // "Блокировать все триггеры" (kept)
  bool disableIndexes = false;  // "Блокировать все индексы" (kept)
  bool deleteForeignKeys = true;  // "Отключать все ограничения по вторичным ключам" (kept)
  bool deletePrimaryKeys = false;  // "Отключать все ограничения по первичным ключам" (kept)
  bool runScripts = true;  // "Выполнять скрипты" (kept)
  bool runScriptsBeforeCopy = false;  // "Выполнять скрипты перед копированием данных" (kept)
  bool generateChangeLog = true;  // "Генерировать лог изменений" (kept)
  bool generateKeyTriggers = true;  // "Генерировать триггера зап. ключей"
  bool clearTablesOnImport = true;  // "Очищать таблицы при импорте" (kept)
  bool synchroniseScript = false;   // "Синхронизировать скрипт"
  // "Синхронная запись при загрузке" (kept): off, the new database's forced
  // writes are switched off while a run or an import loads it and back on at its end.
  bool forcedWrites = false;
  // "Переносить значения генераторов вне каталога" (kept): a run gives the generators of
  // both databases that no catalogue row sets the old database's value when it is higher.
  bool carryGenerators = true;

  struct Info {
    // The check box's component name: its objectName and its key in the store, and the
    // spelling of --set that scripts written for the window's names still use.
    const char* name;
    // What the option does, in kebab case: the name klonar-cli's --set lists.
    const char* plainName;
    const char* caption;
    bool GenerationOptions::*member;
    bool kept;
  };
  // Every option in panel order.
  static const std::vector<Info>& all();
  // The option of that plain or component name (exact), or nullptr.
  static const Info* find(std::string_view name);

  // The foreign key options: either of the two switches the key steps on.
  bool foreignKeysOn() const { return deleteForeignKeys || deletePrimaryKeys; }

  // Reads the kept options from the section of the window's store; absent keys keep the
  // current value.
  void restoreKept(const IniFile& store);
  // Writes the kept options ("Y"/"N") into the store.
  void saveKept(IniFile& store) const;

  // The store section: the window's class name.
  static constexpr const char* kSection = "TfmGenDB";
  // The per-user store of the window: $XDG_CONFIG_HOME (else ~/.config) +
  // "/klonar/klonar-options.ini", as a native path.
  static std::string defaultStorePath();
  // Where a run writes the statements it could not run to restore the new database:
  // "klonar-restore.sql" in the folder of the options store given.
  static std::string defaultRestoreScriptPath(const std::string& storePath = defaultStorePath());
};

}  // namespace klonar::generation
