#include "generation/GenerationOptions.h"

#include <cstdlib>
#include <filesystem>

#include "base/IniFile.h"

namespace klonar::generation {

const std::vector<GenerationOptions::Info>& GenerationOptions::all() {
  using G = GenerationOptions;
  static const std::vector<Info> list = {
      {"cbLock_Transact", "disable-triggers", "Блокировать все триггеры", &G::cbLock_Transact,
       true},
      {"cbLock_Index", "disable-indexes", "Блокировать все индексы", &G::cbLock_Index, true},
      {"cbDelForinKey", "delete-foreign-keys", "Отключать все ограничения по вторичным ключам",
       &G::cbDelForinKey, true},
      {"cbDelPrimaryKey", "delete-primary-keys", "Отключать все ограничения по первичным ключам",
       &G::cbDelPrimaryKey, true},
      {"cbRunScript", "run-scripts", "Выполнять скрипты", &G::cbRunScript, true},
      {"cbRunScriptBeforeCopy", "run-scripts-before-copy",
       "Выполнять скрипты перед копированием данных", &G::cbRunScriptBeforeCopy, true},
      {"cbGenerateLogIzm", "generate-change-log", "Генерировать лог изменений",
       &G::cbGenerateLogIzm, true},
      {"cbGenTriggerFillKey", "generate-key-triggers", "Генерировать триггера зап. ключей",
       &G::cbGenTriggerFillKey, false},
      {"cmClearTables_Import", "clear-tables-on-import", "Очищать таблицы при импорте",
       &G::cmClearTables_Import, true},
      {"cnSinhronizeScript", "synchronise-script", "Синхронизировать скрипт",
       &G::cnSinhronizeScript, false},
      {"cbForcedWrites", "forced-writes", "Синхронная запись при загрузке", &G::cbForcedWrites,
       true},
      {"cbCarryGenerators", "carry-generators", "Переносить значения генераторов вне каталога",
       &G::cbCarryGenerators, true},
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
