#include "generation/UpdateFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>

#include "base/Error.h"
#include "base/Text.h"
#include "db/DataSet.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "framework/Events.h"
#include "framework/Log.h"
#include "framework/Prompter.h"
#include "framework/XmlList.h"
#include "generation/DataPacketReader.h"
#include "generation/DataPacketWriter.h"
#include "generation/GenDB.h"
#include "generation/ReadAhead.h"
#include "generation/RecipientTable.h"
#include "generation/SqlNames.h"
#include "platform/FileSystem.h"

namespace klonar::generation {
namespace {

// The most characters of one value the error report shows.
constexpr size_t kShownCharacters = 200;

// The text of a record's values as the error report shows it: name "=" value "|" for every
// value that is not null, each cut to its first kShownCharacters characters.
std::string workingText(const RecordView& record, const RowInserter& updater) {
  std::string text;
  auto add = [&](const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      int i = record.fieldIndex(text::trim(name));
      if (i < 0 || record.value(i).isNull()) continue;
      const db::Value& v = record.value(i);
      text += record.fieldName(i) + "=" +
              (v.encoding() == db::Encoding::Binary &&
                       (v.kind() == db::Value::Kind::Blob || v.kind() == db::Value::Kind::Text)
                   ? "[двоичные данные, " + std::to_string(v.raw().size()) + " байт]"
                   : text::left(v.text(), kShownCharacters)) +
              "|";
    }
  };
  add(updater.KeyFieldNames);
  add(updater.FieldNames);
  return text;
}

bool isKey(const std::vector<std::string>& keys, const std::string& name) {
  for (const std::string& k : keys)
    if (text::sameText(text::trim(k), name)) return true;
  return false;
}

// Through a connection without a character set the server hands over, and takes, the
// bytes of each column in the column's own character set.
bool withoutCharacterSet(const db::Connection& c) {
  std::string cs = text::trim(c.params().charset);
  return cs.empty() || text::sameText(cs, "NONE");
}

bool isTextColumn(const db::ColumnInfo& c) {
  return c.encoding != db::Encoding::Binary &&
         (db::isStringType(c.type) || c.type == db::FieldType::TextBlob);
}

// A text value's bytes taken as UTF-8.
db::Value asUtf8(const db::Value& v) {
  if (v.kind() == db::Value::Kind::Blob) return db::Value::blob(v.raw(), db::Encoding::Utf8);
  if (v.kind() == db::Value::Kind::Text) return db::Value::bytes(v.raw(), db::Encoding::Utf8);
  return v;
}

// Ends the loading of a command on any exception: an Error as it is, anything else (a
// std::bad_alloc...) as the error it is counted as.
Error countedAs(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const Error& error) {
    return error;
  } catch (const std::bad_alloc&) {
    return Error(ErrorKind::General, "Недостаточно памяти");
  } catch (const std::exception& other) {
    return Error(ErrorKind::General, other.what());
  } catch (...) {
    return Error(ErrorKind::General, "Неизвестная ошибка");
  }
}

// A record of the file as the inserter reads it, kept for its error report after the file
// has moved on: the file's field names, and the values and refusal of the record.
class SavedRecord : public RecordView {
 public:
  explicit SavedRecord(const RecordView& names) : names_(names) {}
  void take(ReadAhead::Row& row) {
    values_.swap(row.values);
    refusal_ = std::move(row.refusal);
  }
  int fieldCount() const override { return static_cast<int>(values_.size()); }
  const std::string& fieldName(int index) const override { return names_.fieldName(index); }
  int fieldIndex(std::string_view name) const override { return names_.fieldIndex(name); }
  const db::Value& value(int index) const override {
    return values_.at(static_cast<size_t>(index));
  }
  const Error* refusal() const override { return refusal_ ? &*refusal_ : nullptr; }

 private:
  const RecordView& names_;
  std::vector<db::Value> values_;
  std::optional<Error> refusal_;
};

}  // namespace

// The user stopped the import after record n of the table (its changes are undone).
struct UpdateFiles::ImportStopped {
  long long n;
};

UpdateFiles::UpdateFiles(GenDB& window)
    : w_(window),
      inserter_(window.services().prompter()),
      forcedWrites_(window.services()),
      guard_(window) {}

UpdateFiles::~UpdateFiles() {
  inserter_.reset();
}

UpdatePaths UpdateFiles::paths() const {
  return UpdatePaths(w_.projectValue("NEWUPDATEDIRECTORY"));
}

framework::TUpdatedData_Collection& UpdateFiles::freshList() {
  if (!updatedData_) updatedData_.emplace();
  updatedData_->items.clear();
  return *updatedData_;
}

// --- export ------------------------------------------------------------------------------

bool UpdateFiles::openRecipientTable(const std::string& table) {
  RunServices& s = w_.services();
  if (text::trim(table).empty()) {
    s.prompter().errorBox("Не задано название таблицы!");
    return false;
  }
  itRecipient_.reset();
  exportTransaction_.reset();
  std::string query = "select * from " + table + "\r";
  s.plain("SQL: " + query);
  s.processEvents();
  try {
    exportTransaction_ =
        std::make_unique<db::Transaction>(s.cnRecipient, db::Transaction::Access::ReadOnly);
    itRecipient_ = std::make_unique<db::Statement>(s.cnRecipient, *exportTransaction_);
    itRecipient_->prepare(query, db::ParamStyle::Unscanned);
    itRecipient_->execute();
    exportHasRow_ = itRecipient_->fetch();
    return true;
  } catch (const Error&) {
    itRecipient_.reset();
    exportTransaction_.reset();
    s.logError("Не открылась таблица " + table + " для экспорта");
    s.refresh();
    return false;
  }
}

bool UpdateFiles::exportTable(const std::string& table) {
  if (!openRecipientTable(table)) return false;
  try {
    writeFile(table);
  } catch (...) {
    itRecipient_.reset();
    exportTransaction_.reset();
    throw;
  }
  itRecipient_.reset();
  exportTransaction_.reset();
  return true;
}

void UpdateFiles::writeFile(const std::string& table) {
  platform::FileSystem& fs = w_.services().fileSystem();
  std::string path = paths().updateFile(table);
  std::filesystem::path target = fs.native(path);
  std::filesystem::path partial = target;
  partial += ".part";
  auto cannotWrite = [&](const std::string& why) {
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    throw Error(ErrorKind::File, "Не удаётся записать файл " + path + ": " + why);
  };
  std::vector<char> utf8 = utf8Columns(table);
  std::vector<DataPacketField> fields;
  for (size_t i = 0; i < itRecipient_->columns().size(); ++i) {
    db::ColumnInfo c = itRecipient_->column(static_cast<int>(i));
    if (utf8[i]) c.encoding = db::Encoding::Utf8;
    fields.push_back(DataPacketField::of(c));
  }
  bool anyUtf8 = std::find(utf8.begin(), utf8.end(), 1) != utf8.end();
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  if (!out) cannotWrite(std::strerror(errno));
  DataPacketWriter writer(out, std::move(fields));
  try {
    std::vector<db::Value> row;
    for (bool more = exportHasRow_; more; more = itRecipient_->fetch()) {
      if (!anyUtf8) {
        writer.writeRow(itRecipient_->row());
        continue;
      }
      row = itRecipient_->row();
      for (size_t i = 0; i < row.size() && i < utf8.size(); ++i)
        if (utf8[i]) row[i] = asUtf8(row[i]);
      writer.writeRow(row);
    }
  } catch (...) {
    out.close();
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    throw;
  }
  writer.finish();
  out.close();
  if (!out) cannotWrite(std::strerror(errno));
  std::error_code ec;
  std::filesystem::rename(partial, target, ec);
  if (ec) cannotWrite(ec.message());
}

std::vector<char> UpdateFiles::utf8Columns(const std::string& table) {
  const std::vector<db::ColumnInfo>& columns = itRecipient_->columns();
  std::vector<char> utf8(columns.size(), 0);
  db::Connection& c = w_.services().cnRecipient;
  if (!withoutCharacterSet(c)) return utf8;
  std::vector<std::string> unicode = RecipientTable::unicodeColumns(c, *exportTransaction_, table);
  for (size_t i = 0; i < columns.size(); ++i)
    for (const std::string& n : unicode)
      if (isTextColumn(columns[i]) &&
          text::sameText(n, columns[i].origin.empty() ? columns[i].name : columns[i].origin))
        utf8[i] = 1;
  return utf8;
}

void UpdateFiles::writeUpdateFile() {
  db::DataSet& t = w_.catalogue();
  std::string table = t.isActive() && !t.isEmpty() ? t["TABLENAME"].asText() : std::string();
  w_.resetRun();
  w_.connectRecipient();
  bool written = exportTable(table);
  w_.disconnectRecipient();
  RunServices& s = w_.services();
  s.plain(written ? "Записан файл обновления: " + paths().updateFile(table)
                  : std::string("Файл обновления не записан"));
  s.refresh();
}

void UpdateFiles::writeUpdateFiles() {
  RunServices& s = w_.services();
  w_.resetRun();
  w_.connectRecipient();
  framework::TUpdatedData_Collection& list = freshList();
  UpdatePaths p = paths();
  std::string why;
  if (!s.fileSystem().createDirectories(p.folder(), &why))
    throw Error(ErrorKind::File, "Не удаётся создать папку " + p.folder() + ": " + why);
  db::DataSet& t = w_.catalogue();
  GenDB::QuietCatalogue quiet(w_);
  if (!t.isActive()) t.open();
  t.first();
  int tables = 0, written = 0;
  while (!t.eof() && !t.isEmpty()) {
    if (text::trim(t["ISUPDATEDATA"].asText()) == "Y") {
      std::string table = t["TABLENAME"].asText();
      ++tables;
      if (exportTable(table)) ++written;
      framework::TUpdated_TableNames_CollectionItem item;
      item.TableName = table;
      item.RefreshTable = true;
      item.KeyName = t["PRIMARYINDFIELD"].asText();
      list.items.push_back(std::move(item));
    }
    t.next();
  }
  framework::xml::saveXmlFile(s.fileSystem(), p.tableListFile(), list);
  w_.disconnectRecipient();
  s.plain("Записано файлов обновлений: " + std::to_string(written) + " из " +
          std::to_string(tables) + " в каталог " + p.folder() +
          ", список таблиц: " + p.tableListFile());
  s.refresh();
}

// --- import ------------------------------------------------------------------------------

void UpdateFiles::prepareImport() {
  RunServices& s = w_.services();
  w_.resetRun();
  w_.connectRecipient();
  guard_.begin("импорт файлов обновлений, проект " + std::to_string(w_.currentProjectId()));
  // From here on the new database is changed: whatever ends the preparation, it is put back.
  try {
    guard_.recordGenerators();
    s.emptyLine();
    w_.switchTriggersOff();
    w_.switchIndexesOff();
    w_.dropForeignKeys();
    w_.connectRecipient();
    forcedWrites_.switchOff(w_.options(), guard_.journal());
  } catch (...) {
    s.countError(countedAs(std::current_exception()));
    s.refresh();
    finishImport();
    throw;
  }
}

void UpdateFiles::importTable(const std::string& table, const std::string& key) {
  RunServices& s = w_.services();
  importTransaction_ = std::make_unique<db::Transaction>(s.cnRecipient);
  // Whatever way the loading ends, nothing of this table's statements outlives it.
  auto close = [this](bool commit) {
    inserter_.reset();
    inserter_.Transaction = nullptr;
    inserter_.DataSet = nullptr;
    iqXMLTable_.reset();
    if (commit) {
      importTransaction_->commit();
    } else {
      importTransaction_->rollback();
    }
    importTransaction_.reset();
  };
  try {
    if (w_.options().clearTablesOnImport) {
      std::string sql = "Delete From " + table;
      s.plain("Удаление старых данных");
      s.plain(sql + "\r\n");
      db::Statement del(s.cnRecipient, *importTransaction_);
      del.prepare(sql, db::ParamStyle::Unscanned);
      del.execute();
    }
    s.plain("Восстановление новых данных из файла: ");
    std::string query = "select * from " + table;
    {
      db::Statement describe(s.cnRecipient, *importTransaction_);
      describe.prepare(query, db::ParamStyle::Unscanned);
      // A computed column takes no value: the file's values for it are left out.
      std::vector<std::string> computed =
          RecipientTable::computedColumns(s.cnRecipient, *importTransaction_, table);
      recipientColumns_.clear();
      for (const db::ColumnInfo& c : describe.columns()) {
        std::string name = c.origin.empty() ? c.name : c.origin;
        bool isComputed = false;
        for (const std::string& n : computed)
          isComputed = isComputed || text::sameText(n, name);
        if (!isComputed) recipientColumns_.push_back(name);
      }
    }
    s.plain(query);
    bindUpdater(table, key);
    inserter_.Transaction = importTransaction_.get();
    inserter_.UnicodeColumns.clear();
    if (withoutCharacterSet(s.cnRecipient))
      inserter_.UnicodeColumns =
          RecipientTable::unicodeColumns(s.cnRecipient, *importTransaction_, table);
    insertRows(table);
  } catch (const DamagedPacket& damaged) {
    // The file is refused as a whole: none of its rows stays, and the import goes on.
    try {
      close(false);
    } catch (const Error&) {
    }
    s.countError(damaged);
    s.refresh();
    return;
  } catch (const ImportStopped& stopped) {
    try {
      close(false);
    } catch (const Error&) {
    }
    s.logError("Импорт остановлен пользователем после записи " + std::to_string(stopped.n) +
               " таблицы " + table + "; изменения этой таблицы отменены.");
    s.refresh();
    throw Abort();
  } catch (...) {
    try {
      close(false);
    } catch (const Error&) {
    }
    throw;
  }
  close(true);
}

void UpdateFiles::bindUpdater(const std::string& table, const std::string& key) {
  RunServices& s = w_.services();
  inserter_.reset();
  inserter_.DataSet = nullptr;
  iqXMLTable_.reset();
  std::string path = paths().updateFile(table);
  if (!s.fileSystem().isFile(path))
    throw Error(ErrorKind::File, "Не найден файл обновления " + path);
  iqXMLTable_ = std::make_unique<DataPacketReader>(s.fileSystem().native(path), path);

  inserter_.TableName = table;
  inserter_.KeyFieldNames = {key};
  inserter_.FieldNames.clear();
  for (const DataPacketField& f : iqXMLTable_->fields()) {
    bool inRecipient = false;
    for (const std::string& c : recipientColumns_)
      inRecipient = inRecipient || text::sameText(c, f.name);
    if (inRecipient && !isKey(inserter_.KeyFieldNames, f.name))
      inserter_.FieldNames.push_back(f.name);
  }
  inserter_.DBConnection = &s.cnRecipient;
  inserter_.DataSet = iqXMLTable_.get();
}

void UpdateFiles::insertRows(const std::string& table) {
  RunServices& s = w_.services();
  RunCounters& c = s.counters;
  std::string label = "Импорт таблицы " + table + " запись ";
  // The records queued, with what their report needs, reported in order.
  std::vector<SavedRecord> saved;
  size_t queued = 0, reported = 0;
  inserter_.inserted = [&](const std::string* errorText) {
    SavedRecord& r = saved.at(reported++);
    if (reported == queued) queued = reported = 0;
    if (!errorText) return;
    ++c.ErrorCount;
    s.logError("Ошибка №" + std::to_string(c.ErrorCount) + "\r");
    if (!errorText->empty()) s.logError(*errorText);
    s.logError("Запись не вставилась в таблице " + table);
    s.logError("Текст: " + workingText(r, inserter_));
    s.refresh();
  };
  // The file is read ahead while the rows read go to the recipient.
  DataPacketReader& file = *iqXMLTable_;
  ReadAhead ahead([&file](ReadAhead::Row& r) {
    if (!file.next()) return false;
    r.number = file.rowNumber();
    file.takeRow(r.values, r.refusal);
    return true;
  });
  long long n = 0;
  for (;;) {
    if (s.events().cancelled()) {
      inserter_.flush();
      throw ImportStopped{n};
    }
    ReadAhead::Row* row = ahead.next();
    if (!row) break;
    n = row->number;
    s.log().setLabel(label + std::to_string(n));
    s.processEvents();
    if (saved.size() <= queued) saved.emplace_back(file);
    SavedRecord& record = saved[queued++];
    record.take(*row);
    inserter_.DataSet = &record;
    inserter_.queueRecord();
  }
  inserter_.flush();
  inserter_.DataSet = &file;
}

void UpdateFiles::finishImport() {
  RunServices& s = w_.services();
  try {
    w_.connectRecipient();
    w_.restoreForeignKeys();
    w_.enableAllTriggers();
    w_.enableAllIndexes();
    int failed = s.counters.ScriptErrorCount;
    w_.updateGenerators();
    guard_.generatorsUpdated(s.counters.ScriptErrorCount == failed);
    w_.disconnectRecipient();
  } catch (...) {
    forcedWrites_.restore();
    guard_.end();
    throw;
  }
  forcedWrites_.restore();
  guard_.end();
  s.refresh();
  s.logCounters();
}

template <typename F>
void UpdateFiles::guardedImport(F load) {
  prepareImport();
  try {
    load();
  } catch (const Abort&) {
    finishImport();
    throw;
  } catch (...) {
    w_.services().countError(countedAs(std::current_exception()));
    w_.services().refresh();
    finishImport();
    throw;
  }
  finishImport();
}

void UpdateFiles::importUpdateFile() {
  db::DataSet& t = w_.catalogue();
  bool row = t.isActive() && !t.isEmpty();
  std::string table = row ? t["TABLENAME"].asText() : std::string();
  std::string key = row ? t["PRIMARYINDFIELD"].asText() : std::string();
  guardedImport([&] { importTable(table, key); });
}

void UpdateFiles::importUpdateFiles() {
  RunServices& s = w_.services();
  framework::TUpdatedData_Collection& list = freshList();
  list = framework::xml::loadXmlFile<framework::TUpdatedData_Collection>(s.fileSystem(),
                                                                         paths().tableListFile());
  if (list.items.empty()) {
    s.prompter().errorBox("Таблиц не найдено. Импортирование данных не произведено.");
    return;
  }
  guardedImport([&] {
    for (const auto& item : list.items) {
      std::string table, key;
      if (item.RefreshTable && checkedEntry(item, table, key)) importTable(table, key);
    }
  });
}

bool UpdateFiles::checkedEntry(const framework::TUpdated_TableNames_CollectionItem& item,
                               std::string& table, std::string& key) {
  RunServices& s = w_.services();
  db::Transaction readOnly(s.cnRecipient, db::Transaction::Access::ReadOnly);
  std::string list = paths().tableListFile();
  table = checkedTableName(s.cnRecipient, readOnly, text::trim(item.TableName));
  if (table.empty()) {
    s.countError(Error(ErrorKind::File, "Таблицы «" + item.TableName + "» из " + list +
                                            " нет в новой базе данных; она пропущена"));
    s.refresh();
    return false;
  }
  key.clear();
  if (!text::trim(item.KeyName).empty()) {
    key = checkedColumnName(s.cnRecipient, readOnly, table, text::trim(item.KeyName));
    if (key.empty()) {
      s.countError(Error(ErrorKind::File, "Поля «" + item.KeyName + "» таблицы " + table + " из " +
                                              list +
                                              " нет в новой базе данных; таблица пропущена"));
      s.refresh();
      return false;
    }
  }
  readOnly.commit();
  return true;
}

}  // namespace klonar::generation
