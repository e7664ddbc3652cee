#include "generation/RowInserter.h"

#include "base/Error.h"
#include "base/Text.h"
#include "db/BatchInsert.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "framework/ErrorCatalogue.h"
#include "framework/Prompter.h"
#include "generation/RecordView.h"

namespace klonar::generation {
namespace {

// More distinct null patterns than this in one table are not worth keeping prepared.
constexpr size_t kMaxPrepared = 64;

bool isNullIn(const RecordView& record, const std::string& trimmedName) {
  int i = record.fieldIndex(trimmedName);
  return i < 0 || record.value(i).isNull();
}

bool isText(const db::Value& v) {
  return (v.kind() == db::Value::Kind::Text || v.kind() == db::Value::Kind::Blob) &&
         v.encoding() != db::Encoding::Binary;
}

// Throws ConvertError when the UTF-8 text holds a character Windows-1251 lacks.
void checkCp1251(const std::string& utf8, const std::string& column) {
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    size_t n = text::decodeUtf8(utf8, i, c);
    if (n == 0 || text::cp1251ByteOf(c) < 0) {
      std::string shown = n == 0 ? std::string("?") : utf8.substr(i, n);
      throw Error(ErrorKind::Convert, "Значение поля " + column + " содержит символ «" + shown +
                                          "», которого нет в кодировке Windows-1251");
    }
    i += n;
  }
}

}  // namespace

// A prepared INSERT and, per parameter position, where its value comes from.
struct RowInserter::Prepared {
  std::unique_ptr<db::Statement> statement;
  std::vector<int> fields;           // field index in the record
  std::vector<char> old;             // "Whe_" parameters take the field's old value
  std::vector<std::string> columns;  // the column each parameter fills
};

bool RowInserter::isUnicode(const std::string& column) const {
  for (const std::string& c : UnicodeColumns)
    if (text::sameText(text::trim(c), column)) return true;
  return false;
}

db::Value RowInserter::serverValue(const db::Value& v, const std::string& column) const {
  if (!isText(v) || DBConnection->encoding() != db::Encoding::Cp1251) return v;
  return serverValue(v, isUnicode(column), column);
}

db::Value RowInserter::serverValue(const db::Value& v, bool unicode,
                                   const std::string& column) const {
  // A Unicode column takes the text in the encoding it is described with; the statement
  // converts it.
  if (!isText(v) || DBConnection->encoding() != db::Encoding::Cp1251 || unicode) return v;
  if (v.encoding() == db::Encoding::Utf8) checkCp1251(v.raw(), column);
  return v;
}

RowInserter::RowInserter(framework::Prompter& prompter) : prompter_(prompter) {}

RowInserter::~RowInserter() {
  reset();
}

void RowInserter::reset() {
  batch_.reset();
  batchTried_ = false;
  columns_.clear();
  statements_.clear();
  preparedOn_ = nullptr;
  preparedIn_ = nullptr;
}

std::string RowInserter::buildInsert() const {
  return buildInsert([this](size_t, const std::string& trimmed) {
    return DataSet && isNullIn(*DataSet, trimmed);
  });
}

std::string RowInserter::buildInsert(
    const std::function<bool(size_t, const std::string&)>& isNull) const {
  size_t column = 0;
  auto parts = [&](const std::vector<std::string>& names, std::string& columns,
                   std::string& values) {
    for (const std::string& name : names) {
      std::string trimmed = text::trim(name);
      if (trimmed.empty()) continue;
      if (!columns.empty()) {
        columns += ',';
        values += ',';
      }
      columns += name;
      values += isNull(column++, trimmed) ? " NULL " : ":" + name;
    }
  };
  std::string keyColumns, keyValues, columns, values;
  parts(KeyFieldNames, keyColumns, keyValues);
  parts(FieldNames, columns, values);
  // The separating comma only between two parts that are both there: a table whose only
  // column is its key still gets a valid statement.
  bool both = !text::isBlank(keyColumns) && !text::isBlank(columns);
  return "INSERT INTO " + TableName + " (\r\n" + keyColumns + (both ? "," : "") + columns +
         "\r\n) VALUES (\r\n" + keyValues + (both ? "," : "") + values + "\r\n)";
}

RowInserter::Prepared& RowInserter::prepared(const std::string& sql) {
  if (preparedOn_ != DBConnection || preparedIn_ != Transaction) reset();
  auto it = statements_.find(sql);
  if (it != statements_.end()) return *it->second;
  if (statements_.size() >= kMaxPrepared) statements_.clear();
  auto p = std::make_unique<Prepared>();
  p->statement = Transaction ? std::make_unique<db::Statement>(*DBConnection, *Transaction)
                             : std::make_unique<db::Statement>(*DBConnection);
  p->statement->prepare(sql);
  for (int i = 0; i < p->statement->paramCount(); ++i) {
    std::string name = p->statement->paramName(i);
    size_t whe = name.find("Whe_");
    bool old = whe != std::string::npos;
    if (old) name.erase(whe, 4);
    int field = DataSet->fieldIndex(name);
    if (field < 0) throw Error(ErrorKind::Database, "Field '" + name + "' not found");
    p->fields.push_back(field);
    p->old.push_back(old ? 1 : 0);
    p->columns.push_back(name);
  }
  preparedOn_ = DBConnection;
  preparedIn_ = Transaction;
  return *statements_.emplace(sql, std::move(p)).first->second;
}

void RowInserter::insertRecord(std::string& errorText) {
  errorText.clear();
  if (!DataSet) {
    prompter_.errorBox("Не указано свойство DataSet!");
    return;
  }
  try {
    if (const Error* refused = DataSet->refusal()) throw *refused;
    if (!DBConnection) throw Error(ErrorKind::General, "Не указано свойство DBConnection");
    Prepared& p = prepared(buildInsert());
    for (size_t i = 0; i < p.fields.size(); ++i) {
      const db::Value& v = p.old[i] ? DataSet->oldValue(p.fields[i]) : DataSet->value(p.fields[i]);
      p.statement->setParam(static_cast<int>(i), serverValue(v, p.columns[i]));
    }
    p.statement->execute();
  } catch (const Error& e) {
    errorText = reportError(e);
    throw Abort();
  }
}

std::string RowInserter::reportError(const Error& e) {
  if (!ErrorDB) return e.text();
  ErrorDB->report(e.kind(), e.message());
  ErrorDB->show();
  return {};
}

db::BatchInsert* RowInserter::batch() {
  if (preparedOn_ != DBConnection || preparedIn_ != Transaction) reset();
  if (batchTried_) return batch_.get();
  batchTried_ = true;
  columns_.clear();
  bool oldValues = false;
  for (const auto* names : {&KeyFieldNames, &FieldNames})
    for (const std::string& name : *names) {
      std::string trimmed = text::trim(name);
      if (trimmed.empty()) continue;
      columns_.push_back(trimmed);
      oldValues = oldValues || name.find("Whe_") != std::string::npos;
    }
  // Blocks need the inserts in a transaction of the caller's, and take values by column
  // name only.
  if (!Transaction || oldValues || columns_.empty()) return nullptr;
  // The insert of every column describes the types the server takes.
  Prepared& all = prepared(buildInsert([](size_t, const std::string&) { return false; }));
  std::vector<db::ColumnInfo> params;
  for (int i = 0; i < all.statement->paramCount(); ++i)
    params.push_back(all.statement->paramInfo(i));
  if (params.size() != columns_.size()) return nullptr;
  fields_.clear();
  unicode_.clear();
  for (const std::string& c : columns_) {
    fields_.push_back(DataSet->fieldIndex(c));
    unicode_.push_back(isUnicode(c) ? 1 : 0);
  }
  batch_ =
      std::make_unique<db::BatchInsert>(*DBConnection, *Transaction, TableName, columns_, params);
  return batch_.get();
}

void RowInserter::insertAlone(const std::vector<db::Value>& values) {
  Prepared& p = prepared(
      buildInsert([&](size_t column, const std::string&) { return values[column].isNull(); }));
  int param = 0;
  for (const db::Value& v : values)
    if (!v.isNull()) p.statement->setParam(param++, v);
  p.statement->execute();
}

void RowInserter::report(const Error* refused) {
  if (!refused) {
    inserted(nullptr);
    return;
  }
  std::string text = reportError(*refused);
  inserted(&text);
}

void RowInserter::queueRecord() {
  if (!DataSet) {
    prompter_.errorBox("Не указано свойство DataSet!");
    return;
  }
  db::BatchInsert* b = nullptr;
  try {
    if (const Error* refused = DataSet->refusal()) throw *refused;
    if (!DBConnection) throw Error(ErrorKind::General, "Не указано свойство DBConnection");
    b = batch();
    if (b) {
      row_.resize(columns_.size());
      for (size_t i = 0; i < columns_.size(); ++i) {
        int field = fields_[i];
        row_[i] = field < 0 ? db::Value()
                            : serverValue(DataSet->value(field), unicode_[i] != 0, columns_[i]);
      }
    }
  } catch (const Error& e) {
    flush();
    report(&e);
    return;
  }
  if (!b) {
    std::string errorText;
    try {
      insertRecord(errorText);
    } catch (const Abort&) {
      inserted(&errorText);
      return;
    }
    inserted(nullptr);
    return;
  }
  std::vector<db::Value>& slot = b->add();
  for (size_t i = 0; i < row_.size(); ++i)
    slot[i] = std::move(row_[i]);
  if (b->full()) flush();
}

void RowInserter::flush() {
  if (!batch_ || batch_->size() == 0) return;
  batch_->flush([this](size_t) { report(nullptr); },
                [this](size_t, const std::vector<db::Value>& values) {
                  try {
                    insertAlone(values);
                  } catch (const Error& e) {
                    report(&e);
                    return;
                  }
                  report(nullptr);
                });
}

}  // namespace klonar::generation
