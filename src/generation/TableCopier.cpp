#include "generation/TableCopier.h"

#include "base/Text.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "generation/ReadAhead.h"
#include "generation/RecipientTable.h"
#include "generation/SourceRows.h"

namespace klonar::generation {
namespace {

// Unwinds the insertion of the queue when a record of it meets a fault.
struct QueueHalted {};

}  // namespace

TableCopier::TableCopier(CopyChannel& channel, SourceRows& source, db::Connection& recipient,
                         const ColumnTraits* traits)
    : channel_(channel), source_(source), recipientConnection_(recipient), traits_(traits) {}

TableCopier::~TableCopier() = default;

std::string TableCopier::sourceQuery(const std::string& table, const std::string& filter,
                                     const std::string& columns) {
  std::string f = text::trim(filter);
  return "select " + (columns.empty() ? table + ".*" : columns) + " from " + table + " " + table +
         " " + (f.empty() ? std::string() : " " + f) + " ";
}

std::string TableCopier::recipientQuery(const std::string& table) {
  return "select " + table + ".* from " + table + " " + table + " ";
}

std::string TableCopier::notOpenedLine(const std::string& table, bool inSource) {
  return "Не открылась таблица " + table + (inSource ? " в источнике." : " в получателе");
}

std::string TableCopier::stoppedLine(const std::string& table, long long n) {
  return "Копирование таблицы " + table + " остановлено после записи " + std::to_string(n);
}

void TableCopier::Convert(const std::string& table, const std::string& filter) {
  using Side = CopyChannel::Side;
  table_ = table;
  std::string sourceText = sourceQuery(table, filter);
  std::string recipientText = recipientQuery(table);
  channel_.write(CopyLine::plain("SQL: " + sourceText + "\r\n"));

  // Whatever way the copy ends, the rest of the source query is not read.
  struct Closing {
    SourceRows& s;
    ~Closing() { s.close(); }
  } closing{source_};
  bool hasRow = false;
  auto notOpened = [&](const Error& e, bool inSource) {
    channel_.write(CopyLine::error(notOpenedLine(table, inSource)));
    channel_.refresh();
    if (channel_.haltsOn(e)) channel_.halt(e, inSource ? Side::Source : Side::Recipient);
  };
  try {
    hasRow = source_.open(sourceText);
  } catch (const Error& e) {
    notOpened(e, true);
    return;
  }
  recipient_ = std::make_unique<RecipientTable>(recipientConnection_);
  try {
    const ColumnTraits::Table* traits = traits_ ? traits_->find(table) : nullptr;
    // A table the run's traits do not know (made meanwhile, a view) reads its own.
    recipient_->open(table, recipientText, traits);
  } catch (const Error& e) {
    recipient_.reset();
    notOpened(e, false);
    return;
  }
  recipient_->textFrom = source_.encoding();
  recipient_->smallBlocksFirst(kFirstBlockRows, kWholeBlocksAfter);
  recipient_->inserted = [this](const Error* refused) { reported(refused); };
  recipient_->halts = [this](const Error& e) { return channel_.haltsOn(e); };
  CopyOld(table, hasRow);
}

void TableCopier::reported(const Error* refused) {
  Pending& p = pending_.at(reported_++);
  if (reported_ == queued_) queued_ = reported_ = 0;
  for (CopyLine& l : p.lines)
    channel_.write(std::move(l));
  if (!p.lines.empty()) channel_.refresh();
  if (!refused) return;
  if (channel_.haltsOn(*refused)) {
    fault_ = db::keepError(*refused);
    throw QueueHalted();
  }
  std::string text;
  for (int i : p.assigned)
    text +=
        columnNames_[static_cast<size_t>(i)] + "=" + p.values[static_cast<size_t>(i)].text() + "|";
  channel_.write(CopyLine::plain(refused->text()));
  // The server's reason stands above; the silent abort that ended the record adds nothing
  // a reader could use, so it gets no line of its own.
  channel_.write({CopyLine::Style::Error, CopyLine::Number::Error, "Ошибка №", "\r"});
  channel_.write(CopyLine::error("Запись не вставилась в таблице " + table_));
  channel_.write(CopyLine::error("Текст: " + text));
  channel_.refresh();
}

template <typename F>
void TableCopier::inserting(F insert) {
  try {
    insert();
  } catch (const QueueHalted&) {
    queued_ = reported_ = 0;
    std::shared_ptr<const Error> e = std::move(fault_);
    haltOn(*e, CopyChannel::Side::Recipient);
  }
}

void TableCopier::flush() {
  inserting([this] { recipient_->flush(); });
}

void TableCopier::haltOn(const Error& e, CopyChannel::Side side) {
  if (!channel_.haltsOn(e)) return;
  stopReading();
  // A lost new database is abandoned by the halt before the table goes (with the copier):
  // nothing more is asked of it.
  bool lost = db::faultOf(e) == db::DatabaseError::Fault::ConnectionLost;
  if (!(lost && side == CopyChannel::Side::Recipient))
    channel_.commit(std::move(recipient_), false);
  channel_.halt(e, side);
}

void TableCopier::commit() {
  stopReading();
  channel_.commit(std::move(recipient_), true);
}

void TableCopier::stopReading() {
  if (reading_) reading_->stop();
  reading_ = nullptr;
}

size_t TableCopier::Record::bytes() const {
  size_t n = 0;
  for (const db::Value& v : source)
    n += 64 + v.raw().size();
  return n;
}

void TableCopier::prepare(const RecipientTable& table, Record& r,
                          const std::vector<int>& target) const {
  size_t columns = static_cast<size_t>(table.columnCount());
  r.values.resize(columns);
  r.assigned.assign(columns, 0);
  r.fields.clear();
  r.warnings.clear();
  for (size_t i = 0; i < target.size(); ++i) {
    const db::Value& v = r.source[i];
    int t = target[i];
    if (v.isNull()) {
      // A NULL goes in as NULL where the column takes one (so that no default stands in
      // for it); else it is left out, for the column's default to fill. It is not part of
      // the record's text.
      if (t >= 0 && table.takesNull(t)) {
        r.values[static_cast<size_t>(t)] = db::Value();
        r.assigned[static_cast<size_t>(t)] = 1;
      }
      continue;
    }
    if (t < 0 || !table.convert(t, v, r.values[static_cast<size_t>(t)])) {
      r.warnings.push_back({CopyLine::Style::Plain, CopyLine::Number::Warning, "Предупреждение №",
                            "Поле не найдено " + columnNames_[i] + " в получателе."});
      continue;
    }
    r.assigned[static_cast<size_t>(t)] = 1;
    r.fields.push_back(static_cast<int>(i));
  }
}

void TableCopier::CopyOld(const std::string& table, bool hasRow) {
  using Side = CopyChannel::Side;
  std::vector<int> target;
  columnNames_.clear();
  for (const db::ColumnInfo& c : source_.columns()) {
    target.push_back(recipient_->columnIndex(c.name));
    columnNames_.push_back(c.name);
  }

  // The old database is read ahead, and its records made ready for the recipient, while
  // the records made ready before go to the new one.
  const RecipientTable& into = *recipient_;
  ReadAheadOf<Record> reader([this, hasRow, &target, &into](Record& r) {
    if (!hasRow || !source_.next(r.source)) return false;
    prepare(into, r, target);
    return true;
  });
  // The reading ends before the table goes (a commit hands it over), however the loop ends.
  reading_ = &reader;
  struct Forget {
    ReadAheadOf<Record>*& r;
    ~Forget() { r = nullptr; }
  } forget{reading_};
  Record* row = nullptr;
  // The next record read into row, or the copy ended on a failed read (the first one
  // included: a source lost before its first record halts the run like a later one).
  auto readNext = [&]() -> bool {
    try {
      row = reader.next();
      return true;
    } catch (const Error& e) {
      flush();
      haltOn(e, Side::Source);
      channel_.write({CopyLine::Style::Error, CopyLine::Number::Error, "Ошибка №", "\r"});
      channel_.write(CopyLine::error(e.text()));
      commit();
      return false;
    }
  };
  if (!readNext()) return;
  long long n = 0;
  while (row) {
    try {
      recipient_->append();
    } catch (const Error& e) {
      flush();
      haltOn(e, Side::Recipient);
      channel_.write({CopyLine::Style::Plain, CopyLine::Number::Error, "Ошибка №",
                      "\rЗапись не добавляется в получателе."});
      channel_.refresh();
      commit();
      return;
    }
    ++n;
    channel_.progress(n);
    if (pending_.size() <= queued_) pending_.resize(queued_ + 1);
    Pending& p = pending_[queued_++];
    p.lines.swap(row->warnings);
    p.values.swap(row->source);
    p.assigned.swap(row->fields);
    channel_.processEvents();
    inserting([this, row] { recipient_->queue(row->values, row->assigned); });
    if (channel_.stopRequested()) {
      flush();
      commit();
      channel_.stop(table, n);
    }
    if (!readNext()) return;
  }
  flush();
  commit();
  channel_.write(CopyLine::plain("Работа с таблицей " + table + " завершена"));
  channel_.refresh();
}

}  // namespace klonar::generation
