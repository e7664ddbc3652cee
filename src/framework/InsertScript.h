#pragma once

#include <string>
#include <string_view>

namespace klonar::db {
class DataSet;
}
namespace klonar::platform {
class FileSystem;
}

namespace klonar::framework {

class Prompter;
struct GridDescription;

// "Сохранение всей информации в SQL-виде": an INSERT statement per record of a grid's
// dataset, each followed by a line "^" (the statement terminator of the script runner), so
// that running the file puts the same rows into the table.
class InsertScript {
 public:
  // The table of a command text, in upper case: what follows the first word FROM, trimmed,
  // up to its first blank (the whole rest when there is none).
  static std::string tableName(std::string_view commandText);
  // The script of every record from the first, lines ended by CR LF:
  //   INSERT INTO <table> (
  //   <field names joined by ",">
  //   ) VALUES (
  //   <values as text, each in single quotes with its quotes doubled (NULL for a null
  //   value), joined by ",">
  //   )
  //   ^
  // The cursor ends on the last record.
  static std::string build(db::DataSet& ds);
  // The command: for a grid over a dataset, asks for a file ("file1", "SQL Format
  // (*.sql)|*.sql") and writes the script in Windows-1251 under the chosen name, ".sql"
  // added when it has no extension ("goods" is goods.sql; "goods.sql" stays as typed).
  // A grid without a data source shows "Не указан DataSource", one without a dataset
  // "Не указан DataSet"; no grid does nothing. Returns the path written, or "".
  static std::string save(const GridDescription* grid, Prompter& prompter,
                          platform::FileSystem& fs);
};

}  // namespace klonar::framework
