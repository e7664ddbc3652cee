#include "generation/GenerationOptions.h"

#include <cstdlib>
#include <filesystem>

#include "base/IniFile.h"

namespace klonar::generation {

const std::vector<GenerationOptions::Info>& GenerationOptions::all() {
  using G = GenerationOptions;
  static const std::vector<Info> list = {
      {"cbLock_Transact", "disable-triggers", "Блокировать все триггеры", &G::disableTriggers,
       true},
      {"cbLock_Index", "disable-indexes", "Блокировать все индексы", &G::disableIndexes, true},
      {"cbDelForinKey", "delete-foreign-keys", "Отключать все ограничения по вторичным ключам",
       &G::deleteForeignKeys, true},
      {"cbDelPrimaryKey", "delete-primary-keys", "Отключать все ограничения по первичным ключам",
       &G::deletePrimaryKeys, true},
      {"cbRunScript", "run-scripts", "Выполнять скрипты", &G::runScripts, true},
      {"cbRunScriptBeforeCopy", "run-scripts-before-copy",
       "Выполнять скрипты перед копированием данных", &G::runScriptsBeforeCopy, true},
      {"cbGenerateLogIzm", "generate-change-log", "Генерировать лог изменений",
       &G::generateChangeLog, true},
      {"cbGenTriggerFillKey", "generate-key-triggers", "Генерировать триггера зап. ключей",
       &G::generateKeyTriggers, false},
      {"cmClearTables_Import", "clear-tables-on-import", "Очищать таблицы при импорте",
       &G::clearTablesOnImport, true},
      {"cnSinhronizeScript", "synchronise-script", "Синхронизировать скрипт", &G::synchroniseScript,
       false},
      {"cbForcedWrites", "forced-writes", "Синхронная запись при загрузке", &G::forcedWrites, true},
      {"cbCarryGenerators", "carry-generators", "Переносить значения генераторов вне каталога",
       &G::carryGenerators, true},
  };
  return list;
}

const GenerationOptions::Info* GenerationOptions::find(std::string_view name) {
  for (const Info& i : all())
    if (name == i.plainName || name == i.name) return &i;
  return nullptr;
}

void GenerationOptions::restoreKept(const IniFile& store) {
  for (const Info& i : all())
    if (i.kept && store.hasKey(kSection, i.name))
      this->*i.member = store.readFlag(kSection, i.name, this->*i.member);
}

void GenerationOptions::saveKept(IniFile& store) const {
  for (const Info& i : all())
    if (i.kept) store.writeFlag(kSection, i.name, this->*i.member);
}

std::string GenerationOptions::defaultStorePath() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    base = ".";
  }
  return base + "/klonar/klonar-options.ini";
}

std::string GenerationOptions::defaultRestoreScriptPath(const std::string& storePath) {
  return (std::filesystem::path(storePath).parent_path() / "klonar-restore.sql").string();
}

}  // namespace klonar::generation
