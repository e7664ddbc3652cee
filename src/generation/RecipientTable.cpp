#include "generation/RecipientTable.h"

#include "base/Error.h"
#include "base/Text.h"
#include "db/BatchInsert.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "generation/ColumnConversion.h"

namespace klonar::generation {
namespace {

// Columns whose value the server computes; they cannot be inserted.
const char* const kComputedColumns =
    "select rf.RDB$FIELD_NAME from RDB$RELATION_FIELDS rf join RDB$FIELDS f "
    "on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
    "where rf.RDB$RELATION_NAME = :T and f.RDB$COMPUTED_BLR is not null";

// Columns that take a value of their own when an INSERT leaves them out.
const char* const kDefaultedColumns =
    "select rf.RDB$FIELD_NAME from RDB$RELATION_FIELDS rf join RDB$FIELDS f "
    "on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
    "where rf.RDB$RELATION_NAME = :T and (rf.RDB$DEFAULT_VALUE is not null or "
    "f.RDB$DEFAULT_VALUE is not null or rf.RDB$IDENTITY_TYPE is not null)";

// Columns that refuse a NULL: NOT NULL of their own or of their domain, or an identity.
const char* const kNotNullColumns =
    "select rf.RDB$FIELD_NAME from RDB$RELATION_FIELDS rf join RDB$FIELDS f "
    "on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
    "where rf.RDB$RELATION_NAME = :T and (rf.RDB$NULL_FLAG = 1 or f.RDB$NULL_FLAG = 1 or "
    "rf.RDB$IDENTITY_TYPE is not null)";

// More distinct sets of block columns than this in one table are not worth keeping.
constexpr size_t kMaxBatches = 16;

// Columns of a Unicode character set (UNICODE_FSS is 3, UTF8 is 4).
const char* const kUnicodeColumns =
    "select rf.RDB$FIELD_NAME from RDB$RELATION_FIELDS rf join RDB$FIELDS f "
    "on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
    "where rf.RDB$RELATION_NAME = :T and f.RDB$CHARACTER_SET_ID in (3, 4)";

std::vector<std::string> columnsOf(db::Connection& connection, db::Transaction& transaction,
                                   const char* query, const std::string& table) {
  std::vector<std::string> names;
  db::Statement st(connection, transaction);
  st.prepare(query);
  st.setParam("T", db::Value::text(text::upperAscii(text::trim(table))));
  st.execute();
  while (st.fetch())
    names.push_back(text::trim(st.value(0).text()));
  return names;
}

std::string columnName(const db::ColumnInfo& c) {
  return c.origin.empty() ? c.name : c.origin;
}

bool isText(const db::Value& v) {
  return (v.kind() == db::Value::Kind::Text || v.kind() == db::Value::Kind::Blob) &&
         v.encoding() != db::Encoding::Binary;
}

// Per column: its name is among the names.
std::vector<char> flagsOf(const std::vector<db::ColumnInfo>& columns,
                          const std::vector<std::string>& names) {
  std::vector<char> flags(columns.size(), 0);
  for (size_t i = 0; i < columns.size(); ++i)
    for (const std::string& n : names)
      if (text::sameText(n, columnName(columns[i]))) flags[i] = 1;
  return flags;
}

// Every column of every table: computed, defaulted, refusing a NULL.
const char* const kColumnTraits =
    "select rf.RDB$RELATION_NAME, rf.RDB$FIELD_NAME, "
    "iif(f.RDB$COMPUTED_BLR is not null, 1, 0), "
    "iif(rf.RDB$DEFAULT_VALUE is not null or f.RDB$DEFAULT_VALUE is not null or "
    "rf.RDB$IDENTITY_TYPE is not null, 1, 0), "
    "iif(rf.RDB$NULL_FLAG = 1 or f.RDB$NULL_FLAG = 1 or rf.RDB$IDENTITY_TYPE is not null, 1, 0) "
    "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE";

}  // namespace

ColumnTraits ColumnTraits::read(db::Connection& connection, db::Transaction& transaction) {
  ColumnTraits traits;
  db::Statement st(connection, transaction);
  st.prepare(kColumnTraits, db::ParamStyle::Unscanned);
  st.execute();
  while (st.fetch()) {
    Table& t = traits.tables_[text::trim(st.value(0).text())];
    std::string column = text::trim(st.value(1).text());
    if (st.value(2).toInt()) t.computed.push_back(column);
    if (st.value(3).toInt()) t.defaulted.push_back(column);
    if (st.value(4).toInt()) t.notNull.push_back(column);
  }
  return traits;
}

const ColumnTraits::Table* ColumnTraits::find(const std::string& table) const {
  auto it = tables_.find(text::upperAscii(text::trim(table)));
  return it == tables_.end() ? nullptr : &it->second;
}

std::vector<std::string> RecipientTable::computedColumns(db::Connection& connection,
                                                         db::Transaction& transaction,
                                                         const std::string& table) {
  return columnsOf(connection, transaction, kComputedColumns, table);
}

std::vector<std::string> RecipientTable::defaultedColumns(db::Connection& connection,
                                                          db::Transaction& transaction,
                                                          const std::string& table) {
  return columnsOf(connection, transaction, kDefaultedColumns, table);
}

std::vector<std::string> RecipientTable::unicodeColumns(db::Connection& connection,
                                                        db::Transaction& transaction,
                                                        const std::string& table) {
  return columnsOf(connection, transaction, kUnicodeColumns, table);
}

RecipientTable::RecipientTable(db::Connection& connection, db::Transaction::Access access)
    : connection_(connection), transaction_(connection, access) {}

RecipientTable::~RecipientTable() {
  batch_ = nullptr;
  batches_.clear();
  last_ = nullptr;
  inserts_.clear();
}

void RecipientTable::open(const std::string& table, const std::string& describeQuery,
                          const ColumnTraits::Table* traits) {
  table_ = table;
  insertable_ = true;
  std::vector<std::string> computed =
      traits ? traits->computed : computedColumns(connection_, transaction_, table);
  db::Statement describe(connection_, transaction_);
  describe.prepare(describeQuery, db::ParamStyle::Unscanned);
  columns_.clear();
  for (const db::ColumnInfo& c : describe.columns()) {
    bool isComputed = false;
    for (const std::string& n : computed)
      isComputed = isComputed || text::sameText(n, columnName(c));
    if (!isComputed) columns_.push_back(c);
  }
  values_.assign(columns_.size(), db::Value());
  assigned_.assign(columns_.size(), 1);
  defaulted_ = flagsOf(
      columns_, traits ? traits->defaulted : defaultedColumns(connection_, transaction_, table));
  notNull_ =
      flagsOf(columns_, traits ? traits->notNull
                               : columnsOf(connection_, transaction_, kNotNullColumns, table));
  batch_ = nullptr;
  batches_.clear();
  // The parameters of the insert of every column (or of the default values, when no
  // column is writable) describe the types as the server will take them; should it not
  // prepare (a view that cannot take inserts), the rows fail one by one when posted, as
  // they would on any dataset over it.
  try {
    db::Statement& all = insertFor(assigned_);
    for (size_t i = 0; i < columns_.size(); ++i) {
      db::ColumnInfo info = all.paramInfo(static_cast<int>(i));
      info.name = columns_[i].name;
      info.origin = columns_[i].origin;
      columns_[i] = info;
    }
  } catch (const Error&) {
    insertable_ = false;
    inserts_.clear();
    last_ = nullptr;
    lastKey_ = nullptr;
  }
  assigned_.assign(columns_.size(), 0);
}

int RecipientTable::columnIndex(std::string_view name) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (text::sameText(columns_[i].name, name)) return static_cast<int>(i);
  return -1;
}

void RecipientTable::append() {
  transaction_.start();
  std::fill(assigned_.begin(), assigned_.end(), 0);
}

bool RecipientTable::takesNull(int column) const {
  return !notNull_.at(static_cast<size_t>(column));
}

bool RecipientTable::assign(int column, const db::Value& value) {
  size_t i = static_cast<size_t>(column);
  if (!convert(column, value, values_.at(i))) return false;
  assigned_[i] = 1;
  return true;
}

bool RecipientTable::convert(int column, const db::Value& value, db::Value& out) const {
  const db::ColumnInfo& c = columns_.at(static_cast<size_t>(column));
  if (textFrom && isText(value) && c.encoding != db::Encoding::Binary) {
    // The bytes of the source connection as the recipient connection's, in the column.
    db::Encoding to = connection_.encoding();
    bool blob = value.kind() == db::Value::Kind::Blob;
    if (*textFrom == to) {
      // Nothing to convert: only the column's encoding is the text's from here on.
      if (value.encoding() == c.encoding) return convertForColumn(value, c, out);
      db::Value v;
      v.assignBytes(value.raw(), c.encoding, blob);
      return convertForColumn(v, c, out);
    }
    std::string bytes = db::transcode(value.raw(), *textFrom, to);
    db::Value v = blob ? db::Value::blob(std::move(bytes), c.encoding)
                       : db::Value::bytes(std::move(bytes), c.encoding);
    return convertForColumn(v, c, out);
  }
  return convertForColumn(value, c, out);
}

db::Statement& RecipientTable::insertFor(const std::vector<char>& assigned) {
  if (last_ && *lastKey_ == assigned) return *last_;
  auto it = inserts_.find(assigned);
  if (it == inserts_.end()) {
    std::string cols, marks;
    for (size_t i = 0; i < columns_.size(); ++i) {
      if (!assigned[i]) continue;
      cols += (cols.empty() ? "" : ", ") + columnName(columns_[i]);
      marks += marks.empty() ? "?" : ", ?";
    }
    std::string sql = cols.empty()
                          ? "insert into " + table_ + " default values"
                          : "insert into " + table_ + " (" + cols + ") values (" + marks + ")";
    auto st = std::make_unique<db::Statement>(connection_, transaction_);
    st->prepare(sql, db::ParamStyle::Unscanned);
    it = inserts_.emplace(assigned, std::move(st)).first;
  }
  lastKey_ = &it->first;
  last_ = it->second.get();
  return *last_;
}

void RecipientTable::post() {
  db::Statement& st = insertFor(assigned_);
  int p = 0;
  for (size_t i = 0; i < columns_.size(); ++i)
    if (assigned_[i]) st.setParam(p++, values_[i]);
  st.execute();
}

void RecipientTable::cancel() {
  std::fill(assigned_.begin(), assigned_.end(), 0);
}

db::BatchInsert& RecipientTable::batchFor(const std::vector<char>& pattern) {
  auto it = batches_.find(pattern);
  if (it != batches_.end()) return *it->second;
  if (batches_.size() >= kMaxBatches) batches_.clear();
  std::vector<std::string> names;
  std::vector<db::ColumnInfo> params;
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (!pattern[i]) continue;
    names.push_back(columnName(columns_[i]));
    params.push_back(columns_[i]);
  }
  auto batch =
      std::make_unique<db::BatchInsert>(connection_, transaction_, table_, std::move(names), params,
                                        firstBlockRows_, fullBlocksAfter_);
  return *batches_.emplace(pattern, std::move(batch)).first->second;
}

void RecipientTable::queue() {
  queue(values_, assigned_);
  std::fill(assigned_.begin(), assigned_.end(), 0);
}

void RecipientTable::queue(std::vector<db::Value>& values, const std::vector<char>& assigned) {
  pattern_.resize(columns_.size());
  for (size_t i = 0; i < columns_.size(); ++i)
    pattern_[i] = assigned[i] || !defaulted_[i];
  if (batch_ && pattern_ != batchPattern_) flush();
  if (!batch_) {
    batch_ = &batchFor(pattern_);
    batchPattern_ = pattern_;
  }
  std::vector<db::Value>& row = batch_->add();
  size_t k = 0;
  // Swapped, not moved: the values of a block sent before come back to be filled again.
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (!pattern_[i]) continue;
    if (assigned[i]) {
      swap(row[k], values[i]);
    } else {
      row[k] = db::Value();
    }
    ++k;
  }
  size_t slot = batch_->size() - 1;
  if (queuedAssigned_.size() <= slot) queuedAssigned_.resize(slot + 1);
  queuedAssigned_[slot] = assigned;
  if (batch_->full()) flush();
}

size_t RecipientTable::queued() const {
  return batch_ ? batch_->size() : 0;
}

void RecipientTable::insertAlone(size_t index, const std::vector<db::Value>& values) {
  const std::vector<char>& assigned = queuedAssigned_.at(index);
  db::Statement& st = insertFor(assigned);
  // The statement reads the values where they are: a copy of each would cost more than
  // the rest of our part of the insert.
  alone_.clear();
  size_t k = 0;
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (!batchPattern_[i]) continue;
    if (assigned[i]) alone_.push_back(&values[k]);
    ++k;
  }
  st.execute(alone_.data());
}

void RecipientTable::flush() {
  db::BatchInsert* batch = batch_;
  // A report may throw: the queue is done with whatever happens.
  batch_ = nullptr;
  if (!batch || batch->size() == 0) return;
  try {
    batch->flush([this](size_t) { inserted(nullptr); },
                 [this](size_t i, const std::vector<db::Value>& values) {
                   try {
                     insertAlone(i, values);
                   } catch (const Error& e) {
                     inserted(&e);
                     return;
                   }
                   inserted(nullptr);
                 },
                 halts);
  } catch (const db::BatchInsert::Halted& h) {
    inserted(h.error.get());
  }
}

void RecipientTable::finish() {
  transaction_.commit();
}

}  // namespace klonar::generation
