#pragma once

#include <functional>
#include <memory>
#include <string>

namespace klonar::framework {
class Progress;
}
namespace klonar::platform {
class MachineProfile;
}

namespace klonar::generation {

class RunServices;

// The fields of the window "Копирование таблиц" (TfmCopyTable), as typed.
struct CopyTableFields {
  std::string alias;              // "Алиас": when not blank, the source is read through it
  std::string sourceDatabase;     // "Имя файла базы данных" of the source
  std::string sourceTable;        // "Название таблицы" of the source
  std::string recipientDatabase;  // "Имя файла базы данных" of the recipient
  std::string recipientTable;     // "Название таблицы" of the recipient
};

// The logic of the window "Копирование таблиц": copies every row of one source table into
// one table of a recipient database, outside any project. The source is a database file
// (cnSource; the alias blank after trimming) or a dBase table of a desktop database alias
// (DesktopDatabase). Of the working connections only "Database" is set; user, password,
// dialect and character set are what they hold.
//
// The recipient table is appended to through one transaction, never fetched: every record
// is one INSERT of the fields assigned, a refused one undone by the server; what was posted
// is committed however the copy ends. The recipient field names a table in every variant
// ("select * from " + name).
//
// A field left blank (the source's database without an alias, either table, the recipient's
// database) ends the command before anything is opened, with a sentence naming the field.
// Nothing is written to the log. Otherwise the log gets one line, at the end: "Скопировано
// записей: N", the records posted (and kept) however the copy ended. An error that ends the command
// (a source or recipient that cannot be opened, a record the server refuses, a by-number field that
// cannot be assigned) is thrown as Error after the records posted before it were committed. A press
// of the progress form's cancel button, or a cancel request of the services' events
// (Ctrl+C on the command line), stops the copy after the record being copied was posted,
// with the message "Копирование прекращено пользователем". The services and the profile
// must outlive the object.
class CopyTable {
 public:
  CopyTable(RunServices& services, const platform::MachineProfile& profile);

  CopyTableFields fields;
  // Makes the progress form of the alias variants; without it no form is shown.
  std::function<std::unique_ptr<framework::Progress>()> createProgress;

  // "Копировать текущую таблицу (по номерам полей)": recipient field i := source field i,
  // null included (the recipient's fields counted without its computed columns, which take
  // no values). A source with more fields than the recipient fails at the first surplus
  // field; recipient fields beyond the source's stay unassigned. With a file source the
  // connections stay open afterwards.
  void copyByNumber();
  // "Копировать текущую таблицу (по названиям полей)": each source field into the recipient
  // field of the same name (ignoring case); a field that cannot be assigned (no such field,
  // or a value that does not fit) shows the error box "Ошибка!!!" and the record is posted
  // without it. With a file source both connections are closed afterwards.
  void copyByName();

  // The alias variant runs: the alias field is not blank after trimming.
  bool usesAlias() const;

  // The filter of both file name fields' browse buttons.
  static constexpr const char* kDatabaseFilter = "InterBase|*.gdb|Все файлы (*.*)|*.*";

 private:
  enum class Match { ByNumber, ByName };
  void copy(Match match);
  void checkFields() const;

  RunServices& s_;
  const platform::MachineProfile& profile_;
};

}  // namespace klonar::generation
