#include "generation/ui/GenColumns.h"

namespace klonar::generation::ui {

using K = ColumnSpec::Kind;

const std::vector<ColumnSpec>& GenColumns::projects() {
  static const std::vector<ColumnSpec> c = {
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

const std::vector<ColumnSpec>& GenColumns::catalogue() {
  static const std::vector<ColumnSpec> c = {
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

const std::vector<ColumnSpec>& GenColumns::filters() {
  static const std::vector<ColumnSpec> c = {
      {"TABLEFILTERID", "ID"},
      {"FILTERTABLE", "Фильтр", K::Text, {}, EditButton::None, 80},
  };
  return c;
}

const std::vector<ColumnSpec>& GenColumns::scripts() {
  static const std::vector<ColumnSpec> c = {
      {"SCRIPTFILEID", "ID", K::Hidden},
      {"SCRIPTORDERID", "Сорт"},
      {"SCRIPTFILENAME", "Названиек файла", K::Text, {}, EditButton::Script, 60},
      {"ISISPOLZ", "И", K::CheckBox},
      {"BEFORECOPY", "П", K::CheckBox, {"Выполнять перед ", "копированием"}},
      {"SCRIPTDATA", "Скрипт", K::Hidden},
  };
  return c;
}

}  // namespace klonar::generation::ui
