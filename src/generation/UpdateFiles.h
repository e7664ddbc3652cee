#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/TUpdatedData_Collection.h"
#include "generation/ForcedWritesSwitch.h"
#include "generation/RowInserter.h"
#include "generation/RunGuard.h"
#include "generation/UpdatePaths.h"

namespace klonar::db {
class Statement;
class Transaction;
}  // namespace klonar::db

namespace klonar::generation {

class DataPacketReader;
class GenDB;

// The update files of the generation window: each table flagged "Обн. данн." of the new
// (recipient) database written to an update file (DataPacketField.h) in the project's
// update directory, with the table list file "NameTables.xml"; and the update files loaded
// back into the recipient, one table or every listed one, with its triggers, indexes and
// foreign keys switched off around the load.
//
// An export streams the table (read in a read-only transaction) into the file row by row
// and replaces an existing file only once the new one is complete. An import streams the
// file and inserts every row through the record inserter inserter, all of one table in
// one transaction together with its "Delete From": a row the server refuses is undone by
// the server alone, reported with its values and the server's message, counted in
// ErrorCount, and the next row goes on. A damaged file (not well-formed, cut short, not a
// data packet, a row that does not match its METADATA: DataPacketReader) rolls the whole
// table back, so that the table is left as it was, with an error line naming the file,
// line and reason, counted, and the import goes on with the next table; a missing file
// rolls its table back too, but ends the import with its error. A value too long for its
// field or holding a character that the connection's code page lacks refuses its row like
// the server would.
//
// The names of the table list file come from outside: each table and key name is checked
// against the new database (a regular identifier naming its table, or a column of it) and
// used in every statement only in the form the database holds; an entry that names none is
// an error line, counted, and the import goes on with the next entry. The import commands
// always end with finishImport, so triggers, indexes, foreign keys and generators are
// restored whatever ended the loading (an Error, std::bad_alloc or any other exception,
// counted as an error); the exception is then passed on to the command's caller. Rows go
// to the recipient in blocks (RowInserter::queueRecord), reported one by one as before.
// While the rows are loaded, the recipient's forced writes are off (ForcedWritesSwitch,
// unless the options keep them), switched back on by finishImport.
//
// From prepareImport to finishImport the import holds the new database (RunGuard): another
// run on it is refused before anything is changed, an unfinished journal of an earlier run
// is restored first, and this import's journal records what it switches off and drops.
//
// A stop request of the events (Ctrl+C on the command line) ends the loading after the
// record being loaded: that table is rolled back (left as it was), the tables after it are
// not loaded, an error line says so, finishImport runs, and the command ends with Abort.
//
// Through a connection without a character set, the text of the table's Unicode columns
// passes as UTF-8 both ways: the export converts it to the file's encoding, the import
// sends it as the column stores it.
//
// The window must outlive the object.
class UpdateFiles {
 public:
  explicit UpdateFiles(GenDB& window);
  ~UpdateFiles();
  UpdateFiles(const UpdateFiles&) = delete;
  UpdateFiles& operator=(const UpdateFiles&) = delete;

  // The paths of the current project's NEWUPDATEDIRECTORY.
  UpdatePaths paths() const;

  // Opens the whole recipient table T for the export (nothing fetched yet): "SQL: " +
  // query; false after the error box "Не задано название таблицы!" for a blank name, or
  // after the error line "Не открылась таблица T для экспорта".
  bool openRecipientTable(const std::string& table);
  // Writes the update file of T when the table opens (true when it was written). Throws
  // Error (kind FileError) when the file cannot be written (the update folder must exist);
  // an existing file is then kept unchanged.
  bool exportTable(const std::string& table);
  // resetRun; connectRecipient; the run's lock taken (throws Error when another run holds
  // the database: nothing is changed) and an earlier run's journal restored; an empty
  // line; switchTriggersOff; switchIndexesOff; dropForeignKeys; connectRecipient; the
  // recipient's forced writes off.
  void prepareImport();
  // Loads the update file of T (see the class comment). A damaged file is counted and the
  // table rolled back. Throws Error when the delete, the opening of the recipient table or
  // of the file fails; the table is then rolled back.
  void importTable(const std::string& table, const std::string& key);
  // Opens the update file of T and sets inserter up: TableName T, KeyFieldNames the key,
  // FieldNames the file's columns that the recipient table (as described by the last
  // importTable) has and that are not the key, in file order. Throws Error (kind FileError)
  // for a missing file or one that is not a data packet.
  void bindUpdater(const std::string& table, const std::string& key);
  // connectRecipient; restoreForeignKeys; the commands "Включить все триггеры",
  // "Включить все индексы", "Обновить генератор"; disconnectRecipient; the forced writes
  // back on (also when a step fails); what is left undone appended to the restore script
  // (RunGuard::end) and the lock released; an empty line and the three counters in bold.
  void finishImport();

  // Commands of the window. The two exports end with the line that names what they wrote:
  // "Записан файл обновления: <file>" (or "Файл обновления не записан") and "Записано
  // файлов обновлений: N из M в каталог <folder>, список таблиц: <NameTables.xml>".
  void writeUpdateFile();   // "Файл обновления": the current catalogue row's table
  void writeUpdateFiles();  // "Создать файлы обновлений"
  void importUpdateFile();  // "Импортировать таблицу": the current catalogue row
  void importUpdateFiles();  // "Импортировать все таблицы"

  // The updated-data list of the window: made by the first export or import-all and
  // emptied at the start of each.
  const std::optional<framework::TUpdatedData_Collection>& updatedData() const {
    return updatedData_;
  }
  RowInserter& inserter() { return inserter_; }

 private:
  void writeFile(const std::string& table);
  // Per column of the open export: its bytes are UTF-8 although the connection's encoding
  // says otherwise (a Unicode column through a connection without a character set).
  std::vector<char> utf8Columns(const std::string& table);
  void insertRows(const std::string& table);
  // The table and key of an entry of the table list file, each checked against the new
  // database and taken in the form it holds (SqlNames.h); false after an error line, counted,
  // when either is not there. Throws Error when the system tables cannot be read.
  bool checkedEntry(const framework::TUpdated_TableNames_CollectionItem& item, std::string& table,
                    std::string& key);
  // Runs one import step; an Error ends it after being counted and finishImport has run.
  template <typename F>
  void guardedImport(F load);
  framework::TUpdatedData_Collection& freshList();

  GenDB& w_;
  std::unique_ptr<db::Transaction> exportTransaction_;
  std::unique_ptr<db::Statement> itRecipient_;
  bool exportHasRow_ = false;
  std::unique_ptr<db::Transaction> importTransaction_;
  std::vector<std::string> recipientColumns_;
  std::unique_ptr<DataPacketReader> iqXMLTable_;
  RowInserter inserter_;
  std::optional<framework::TUpdatedData_Collection> updatedData_;
  ForcedWritesSwitch forcedWrites_;
  RunGuard guard_;
  struct ImportStopped;
};

}  // namespace klonar::generation
