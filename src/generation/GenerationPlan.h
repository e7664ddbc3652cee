#pragma once

#include <string>
#include <vector>

namespace klonar::generation {

// What a generation run of a project would do, predicted from the two databases as they
// stand (built by Planner): the copies of the catalogue's tables with the problems each
// would meet, the objects the run creates, the foreign keys it drops and re-creates, the
// scripts it runs, and the two counters "Количество ошибок" and
// "Количество предупреждений" the run would end with.
struct GenerationPlan {
  // A column of one copy that the run would warn about, refuse rows for, or change.
  struct Column {
    enum class Kind {
      Missing,    // the recipient has no column of the name: a warning per non-null value
      Computed,   // the recipient column is computed: a warning per non-null value
      Narrowed,   // a narrower recipient type: refused values warn, changed ones are cut
      Unfilled,   // NOT NULL without a default, and nothing fills it: the rows are refused
      Defaulted,  // NOT NULL with a default: the rows whose value is null get the default
    };
    Kind kind = Kind::Missing;
    std::string name;
    std::string from, to;         // the two types (Narrowed)
    bool hasSource = true;        // Unfilled: a source column of the name exists
    long long warnings = 0;       // values the run warns about ("Поле не найдено ...")
    long long changed = 0;        // values stored cut or rounded
    long long refusedRows = 0;    // rows refused for want of a value (Unfilled)
    long long defaultedRows = 0;  // rows whose null the default stands in for (Defaulted)
  };

  // One copy of a catalogue table with one filter, in the run's order.
  struct Copy {
    enum class Open { Yes, NoSource, NoRecipient };
    std::string table, filter;
    std::string sql;  // the source query, as the run's "SQL: " line shows it
    Open open = Open::Yes;
    std::string openLine;  // the run's "Не открылась таблица" line
    bool sourceIsView = false, recipientIsView = false;
    bool insertable = true;         // false: the recipient refuses every row
    bool recipientHasRows = false;  // rows with the same keys will be refused
    bool triggersFire = false;      // recipient triggers stay on during the copy
    long long rows = 0;             // source rows the run reads
    long long errors = 0;           // rows refused (and a read that fails)
    long long warnings = 0;         // values not assigned
    long long changed = 0;          // values cut or rounded
    std::string readFailure;        // the error that would end the read, if any
    std::vector<Column> columns;
  };

  // An object "Создать генераторы" makes, or the error entry of a row lacking a name.
  struct Object {
    enum class Kind { Generator, Procedure, KeyTrigger, LogTrigger, Error };
    Kind kind = Kind::Generator;
    std::string name;     // the object's name, or the error text (Error)
    std::string table;    // the catalogue row's table
    bool exists = false;  // the recipient holds it already: its CREATE will fail
  };

  struct ForeignKey {
    std::string name, table, columns, references;
  };

  struct Script {
    // Never: a used script whose "before copy" flag is neither "Y" nor "N" (a row stored
    // with it null): the run selects it neither before nor after the copy.
    enum class When { BeforeCopy, AfterCopyEarly, AfterCopy, Never };
    When when = When::BeforeCopy;
    int id = 0;
    std::string file;
    bool fileExists = false;
    bool textEmpty = false;  // the stored text holds nothing to run
  };

  int projectId = 0;
  std::string projectName, source, recipient;
  // Why a database could not be read; the plan then holds nothing else.
  std::string sourceFailure, recipientFailure;
  bool cancelled = false;

  std::vector<Copy> copies;
  std::vector<Object> objects;
  bool foreignKeysOn = false;
  std::vector<ForeignKey> foreignKeys;
  bool scriptsOn = true;     // "Выполнять скрипты"
  bool syncScripts = false;  // "Синхронизировать скрипт": the files' texts run
  std::vector<Script> scripts;

  bool readable() const { return sourceFailure.empty() && recipientFailure.empty() && !cancelled; }
  // The counters the run would report.
  long long errorCount() const;
  long long warningCount() const;
  // A script that would run but has nothing to run (no file to load, or an empty text).
  bool scriptMissing(const Script& s) const;
  // A used script that the run never selects, or one that has nothing to run.
  bool scriptProblem(const Script& s) const;
  // Anything a user should read before running: a predicted error or warning, a table
  // that will not open, values that will be cut, a script that is not there.
  bool hasProblems() const;
};

}  // namespace klonar::generation
