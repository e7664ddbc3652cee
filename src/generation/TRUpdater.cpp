#include "generation/TRUpdater.h"

#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "framework/Prompter.h"
#include "framework/TErrorDB.h"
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

db::Value withBytes(const db::Value& v, std::string bytes, db::Encoding enc) {
  return v.kind() == db::Value::Kind::Blob ? db::Value::blob(std::move(bytes), enc)
                                           : db::Value::bytes(std::move(bytes), enc);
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
struct TRUpdater::Prepared {
  std::unique_ptr<db::Statement> statement;
  std::vector<int> fields;           // field index in the record
  std::vector<char> old;             // "Whe_" parameters take the field's old value
  std::vector<std::string> columns;  // the column each parameter fills
};

db::Value TRUpdater::serverValue(const db::Value& v, const std::string& column) const {
  if (!isText(v) || DBConnection->encoding() != db::Encoding::Cp1251) return v;
  for (const std::string& c : UnicodeColumns)
    if (text::sameText(text::trim(c), column))
      return withBytes(v, v.encoding() == db::Encoding::Utf8 ? v.raw() : v.text(),
                       db::Encoding::Cp1251);
  if (v.encoding() == db::Encoding::Utf8) checkCp1251(v.raw(), column);
  return v;
}

TRUpdater::TRUpdater(framework::Prompter& prompter) : prompter_(prompter) {}

TRUpdater::~TRUpdater() = default;

void TRUpdater::reset() {
  statements_.clear();
  preparedOn_ = nullptr;
  preparedIn_ = nullptr;
}

std::string TRUpdater::BuildInsert() const {
  auto parts = [this](const std::vector<std::string>& names, std::string& columns,
                      std::string& values) {
    for (const std::string& name : names) {
      std::string trimmed = text::trim(name);
      if (trimmed.empty()) continue;
      if (!columns.empty()) {
        columns += ',';
        values += ',';
      }
      columns += name;
      values += DataSet && isNullIn(*DataSet, trimmed) ? " NULL " : ":" + name;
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

TRUpdater::Prepared& TRUpdater::prepared(const std::string& sql) {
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

void TRUpdater::InsertRecord(std::string& errorText) {
  errorText.clear();
  if (!DataSet) {
    prompter_.errorBox("Не указано свойство DataSet!");
    return;
  }
  try {
    if (const Error* refused = DataSet->refusal()) throw *refused;
    if (!DBConnection) throw Error(ErrorKind::General, "Не указано свойство DBConnection");
    Prepared& p = prepared(BuildInsert());
    for (size_t i = 0; i < p.fields.size(); ++i) {
      const db::Value& v = p.old[i] ? DataSet->oldValue(p.fields[i]) : DataSet->value(p.fields[i]);
      p.statement->setParam(static_cast<int>(i), serverValue(v, p.columns[i]));
    }
    p.statement->execute();
  } catch (const Error& e) {
    if (ErrorDB) {
      ErrorDB->report(e.kind(), e.message());
      ErrorDB->show();
    } else {
      errorText = e.text();
    }
    throw Abort();
  }
}

}  // namespace klonar::generation
