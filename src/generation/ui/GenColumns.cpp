#include "generation/ui/GenColumns.h"

namespace klonar::generation::ui {

using K = ColumnDef::Kind;

const std::vector<ColumnDef>& GenColumns::projects() {
  static const std::vector<ColumnDef> c = {
      {"PROJECTID", "ID", K::Hidden},
      {"NAMEPROJECT", "Название"},
      {"OLDALIASNAME", "Старая база", K::Text, {}, EditButton::Database, 30},
      {"ALIASNAME", "Новая база", K::Text, {}, EditButton::Database, 30},
      {"LOGTABLENAME", "Таблица логов"},
      {"NEWUPDATEDIRECTORY", "Каталог для файлов обновлений", K::Text, {}, EditButton::Folder, 30},
      {"VERSION", "Версия", K::Hidden},
  };
  return c;
}

const std::vector<ColumnDef>& GenColumns::catalogue() {
  static const std::vector<ColumnDef> c = {
      {"SORTTBL", "Сорт"},
      {"TABLEID", "ID", K::Hidden},
      {"TABLENAME", "Название"},
      {"RUSNAMETABLE", "Русское название", K::Hidden},
      {"PRIMARYINDFIELD", "Первичный"},
      {"GENTRIGGERKEY",
       "ГК",
       K::CheckBox,
       {"Генерировать триггер", "для автоматического заполнения", "ключевого поля"}},
      {"GENLOGTRIGGERS",
       "ГЛ",
       K::CheckBox,
       {"Генерировать триггера ", "для автоматического ", "заполнения таблицы логов"}},
      {"ISISPOLZ", "И", K::CheckBox, {"Используется таблица", "для копирования", "или нет"}},
      {"ISUPDATEDATA", "Обн. данн.", K::CheckBox, {"Данные, которые нужно", "обновлять"}},
      {"ISMYDATA", "Мои Данн.", K::CheckBox, {"Свои данные,", "которые нужно ", "переписывать"}},
      {"GENNAME", "Генератор", K::Text, {"Название генератора"}},
      {"PROCGENNAME", "Процедура", K::Text, {"Название процедуры ", "генератора"}},
      {"ISCLEARING",
       "Очистка БД\nОч.",
       K::HiddenCheckBox,
       {"Очищается база", "при проведении очистки"}},
      {"FILTERCLEARING", "Очистка БД\nФильтр", K::Hidden, {"Фильтр для ", "очистки базы"}},
  };
  return c;
}

const std::vector<ColumnDef>& GenColumns::filters() {
  static const std::vector<ColumnDef> c = {
      {"TABLEFILTERID", "ID"},
      {"FILTERTABLE", "Фильтр", K::Text, {}, EditButton::None, 80},
  };
  return c;
}

const std::vector<ColumnDef>& GenColumns::scripts() {
  static const std::vector<ColumnDef> c = {
      {"SCRIPTFILEID", "ID", K::Hidden},
      {"SCRIPTORDERID", "Сорт"},
      {"SCRIPTFILENAME", "Названиек файла", K::Text, {}, EditButton::Script, 60},
      {"ISISPOLZ", "И", K::CheckBox},
      // A null flag runs the script neither before nor after the copy.
      {"BEFORECOPY",
       "П",
       K::CheckBox,
       {"Выполнять перед ", "копированием"},
       EditButton::None,
       0,
       true},
      {"SCRIPTDATA", "Скрипт", K::Hidden},
  };
  return c;
}

}  // namespace klonar::generation::ui
