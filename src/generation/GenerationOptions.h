#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace klonar {
class IniFile;
}

namespace klonar::generation {

// The option check boxes of the generation window, named as its components. The kept ones
// are saved when the window closes and restored when it opens; the others start at their
// default every time.
struct GenerationOptions {
  bool cbLock_Transact = true;  // "Блокировать все триггеры" (kept)
  bool cbLock_Index = false;    // "Блокировать все индексы" (kept)
  bool cbDelForinKey = true;  // "Отключать все ограничения по вторичным ключам" (kept)
  bool cbDelPrimaryKey = false;  // "Отключать все ограничения по первичным ключам" (kept)
  bool cbRunScript = true;  // "Выполнять скрипты" (kept)
  bool cbRunScriptBeforeCopy = false;  // "Выполнять скрипты перед копированием данных" (kept)
  bool cbGenerateLogIzm = true;     // "Генерировать лог изменений" (kept)
  bool cbGenTriggerFillKey = true;  // "Генерировать триггера зап. ключей"
  bool cmClearTables_Import = true;  // "Очищать таблицы при импорте" (kept)
  bool cnSinhronizeScript = false;   // "Синхронизировать скрипт"
  // "Синхронная запись при загрузке" (kept): off, the new database's forced
  // writes are switched off while a run or an import loads it and back on at its end.
  bool cbForcedWrites = false;
  // "Переносить значения генераторов вне каталога" (kept): a run gives the generators of
  // both databases that no catalogue row sets the old database's value when it is higher.
  bool cbCarryGenerators = true;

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
  bool foreignKeysOn() const { return cbDelForinKey || cbDelPrimaryKey; }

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
