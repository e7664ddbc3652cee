#include "generation/CopyTable.h"

#include "base/Error.h"
#include "base/Text.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "framework/Events.h"
#include "framework/Progress.h"
#include "framework/Prompter.h"
#include "generation/DbfTable.h"
#include "generation/DesktopDatabase.h"
#include "generation/RecipientTable.h"
#include "generation/RunServices.h"

namespace klonar::generation {
namespace {

// The source of the copy: its fields and its records from the first to the end.
class Source {
 public:
  virtual ~Source() = default;
  virtual int fieldCount() const = 0;
  virtual std::string fieldName(int i) const = 0;
  virtual const db::Value& value(int i) const = 0;
  virtual bool eof() const = 0;
  virtual void next() = 0;
};

// itSource: a query on cnSource, streamed in a read-only transaction.
class QuerySource : public Source {
 public:
  QuerySource(db::Connection& c, const std::string& sql)
      : transaction_(c, db::Transaction::Access::ReadOnly), query_(c, transaction_) {
    query_.prepare(sql, db::ParamStyle::Unscanned);
    query_.execute();
    hasRow_ = query_.fetch();
  }
  int fieldCount() const override { return query_.columnCount(); }
  std::string fieldName(int i) const override { return query_.column(i).name; }
  const db::Value& value(int i) const override { return query_.value(i); }
  bool eof() const override { return !hasRow_; }
  void next() override { hasRow_ = query_.fetch(); }

 private:
  db::Transaction transaction_;
  db::Statement query_;
  bool hasRow_ = false;
};

// tbSource: the table object on a table of an alias.
class AliasSource : public Source {
 public:
  explicit AliasSource(std::unique_ptr<DbfTable> table) : table_(std::move(table)) {}
  int fieldCount() const override { return table_->fieldCount(); }
  std::string fieldName(int i) const override { return table_->field(i).name; }
  const db::Value& value(int i) const override { return table_->value(i); }
  bool eof() const override { return table_->eof(); }
  void next() override { table_->next(); }

 private:
  std::unique_ptr<DbfTable> table_;
};

}  // namespace

CopyTable::CopyTable(RunServices& services, const platform::MachineProfile& profile)
    : s_(services), profile_(profile) {}

bool CopyTable::usesAlias() const {
  return !text::trim(fields.alias).empty();
}

void CopyTable::copyByNumber() {
  copy(Match::ByNumber);
}

void CopyTable::copyByName() {
  copy(Match::ByName);
}

void CopyTable::checkFields() const {
  auto blank = [](const std::string& v) { return text::trim(v).empty(); };
  if (!usesAlias() && blank(fields.sourceDatabase))
    throw Error(ErrorKind::Mistake,
                "Не указана база данных источника: заполните «Имя файла базы данных» (или "
                "«Алиас») в группе «Источник»");
  if (blank(fields.sourceTable))
    throw Error(ErrorKind::Mistake,
                "Не указано, какую таблицу копировать: заполните «Название таблицы» в группе "
                "«Источник»");
  if (blank(fields.recipientDatabase))
    throw Error(ErrorKind::Mistake,
                "Не указана база данных получателя: заполните «Имя файла базы данных» в группе "
                "«Получатель»");
  if (blank(fields.recipientTable))
    throw Error(ErrorKind::Mistake,
                "Не указано, в какую таблицу копировать: заполните «Название таблицы» в группе "
                "«Получатель»");
}

void CopyTable::copy(Match match) {
  checkFields();
  bool alias = usesAlias();
  std::unique_ptr<framework::Progress> progress;
  std::unique_ptr<Source> source;
  if (alias) {
    DesktopDatabase desktop(profile_, s_.fileSystem());
    std::string aliasName = text::trim(fields.alias);
    std::string table = text::trim(fields.sourceTable);
    long long count = desktop.count(aliasName, "select count(*) from " + table);
    if (createProgress) progress = createProgress();
    if (progress) progress->start(count, "Копирование данных");
    source = std::make_unique<AliasSource>(desktop.openTable(aliasName, table));
  } else {
    s_.cnSource.close();
    s_.cnSource.setParam("Database", fields.sourceDatabase);
    source = std::make_unique<QuerySource>(s_.cnSource, "select * from " + fields.sourceTable);
  }
  s_.cnRecipient.close();
  s_.cnRecipient.setParam("Database", fields.recipientDatabase);
  RecipientTable recipient(s_.cnRecipient);
  if (!alias) recipient.textFrom = s_.cnSource.encoding();
  recipient.open(fields.recipientTable, "select * from " + fields.recipientTable);

  // The records posted so far stay, however the loop ends; the log says how many.
  long long copied = 0;
  auto report = [&] {
    s_.ensureLog();
    s_.plain("Скопировано записей: " + std::to_string(copied));
    s_.refresh();
  };
  try {
    while (!source->eof()) {
      recipient.append();
      for (int i = 0; i < source->fieldCount(); ++i) {
        const db::Value& v = source->value(i);
        if (match == Match::ByNumber) {
          if (i >= recipient.columnCount())
            throw Error(ErrorKind::Database, "В таблице " + fields.recipientTable + " нет поля №" +
                                                 std::to_string(i + 1) + " для поля " +
                                                 source->fieldName(i));
          if (!recipient.assign(i, v))
            throw Error(ErrorKind::Convert,
                        "'" + v.text() + "' не подходит для поля " + recipient.column(i).name);
        } else {
          int target = recipient.columnIndex(source->fieldName(i));
          if (target < 0 || !recipient.assign(target, v)) s_.prompter().errorBox("Ошибка!!!");
        }
      }
      s_.processEvents();
      recipient.post();
      ++copied;
      source->next();
      if (progress) progress->step();
      if ((progress && progress->cancelled()) || s_.events().cancelled()) {
        s_.prompter().message("Копирование прекращено пользователем");
        break;
      }
    }
  } catch (...) {
    try {
      recipient.finish();
    } catch (const Error&) {
    }
    report();
    throw;
  }
  recipient.finish();
  report();
  progress.reset();
  if (!alias && match == Match::ByName) {
    source.reset();
    s_.cnSource.close();
    s_.cnRecipient.close();
  }
}

}  // namespace klonar::generation
