#include "generation/ui/GenColumns.h"

#include "shell/CatalogueColumns.h"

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

// The catalogue's captions and widths; which of its columns are check boxes comes from the
// core's column table.
const std::vector<ColumnDef>& GenColumns::catalogue() {
  static const std::vector<ColumnDef> c = [] {
    std::vector<ColumnDef> c = {
        {"SORTTBL", "Сорт"},
        {"TABLEID", "ID", K::Hidden},
        {"TABLENAME", "Название"},
        {"RUSNAMETABLE", "Русское название", K::Hidden},
        {"PRIMARYINDFIELD", "Первичный"},
        {"GENTRIGGERKEY",
         "ГК",
         K::Text,
         {"Генерировать триггер", "для автоматического заполнения", "ключевого поля"}},
        {"GENLOGTRIGGERS",
         "ГЛ",
         K::Text,
         {"Генерировать триггера ", "для автоматического ", "заполнения таблицы логов"}},
        {"ISISPOLZ", "И", K::Text, {"Используется таблица", "для копирования", "или нет"}},
        {"ISUPDATEDATA", "Обн. данн.", K::Text, {"Данные, которые нужно", "обновлять"}},
        {"ISMYDATA", "Мои Данн.", K::Text, {"Свои данные,", "которые нужно ", "переписывать"}},
        {"GENNAME", "Генератор", K::Text, {"Название генератора"}},
        {"PROCGENNAME", "Процедура", K::Text, {"Название процедуры ", "генератора"}},
        {"ISCLEARING", "Очистка БД\nОч.", K::Hidden, {"Очищается база", "при проведении очистки"}},
        {"FILTERCLEARING", "Очистка БД\nФильтр", K::Hidden, {"Фильтр для ", "очистки базы"}},
    };
    for (ColumnDef& d : c)
      if (shell::CatalogueColumns::isFlag(d.field))
        d.kind = d.kind == K::Hidden ? K::HiddenCheckBox : K::CheckBox;
    return c;
  }();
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
