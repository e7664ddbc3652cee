#include "db/DataSet.h"

#include <algorithm>
#include <utility>

#include "base/Text.h"
#include "db/ChangeStatement.h"
#include "db/Connection.h"
#include "db/SqlParams.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace klonar::db {

struct DataSet::Row {
  enum class Status { Unchanged, Inserted, Modified };
  std::vector<Value> values;
  std::vector<Value> original;  // last applied values; empty for an inserted row
  std::vector<bool> assigned;   // fields given a value since the row was inserted
  Status status = Status::Unchanged;
  std::uint64_t seq = 0;  // order of the row's last pending change
};

struct DataSet::Deleted {
  std::vector<Value> original;
  int position = 0;
  std::uint64_t seq = 0;
};

namespace {

const Value kNull;

// The first table named after FROM, outside literals and comments; "" when none.
std::string tableAfterFrom(std::string_view sql) {
  size_t i = 0;
  auto isWordChar = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$';
  };
  while (i < sql.size()) {
    char c = sql[i];
    if (c == '\'') {
      size_t e = sql.find('\'', i + 1);
      i = e == std::string_view::npos ? sql.size() : e + 1;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      size_t e = sql.find("*/", i + 2);
      i = e == std::string_view::npos ? sql.size() : e + 2;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      size_t e = sql.find('\n', i);
      i = e == std::string_view::npos ? sql.size() : e;
    } else if (isWordChar(c)) {
      size_t s = i;
      while (i < sql.size() && isWordChar(sql[i]))
        ++i;
      if (text::sameText(sql.substr(s, i - s), "FROM")) {
        while (i < sql.size() && static_cast<unsigned char>(sql[i]) <= 32)
          ++i;
        if (i < sql.size() && sql[i] == '"') {
          size_t e = sql.find('"', i + 1);
          return std::string(
              sql.substr(i + 1, (e == std::string_view::npos ? sql.size() : e) - i - 1));
        }
        size_t t = i;
        while (i < sql.size() && isWordChar(sql[i]))
          ++i;
        return text::upperAscii(sql.substr(t, i - t));
      }
    } else {
      ++i;
    }
  }
  return {};
}

bool valuesMatch(const Value& have, const Value& want, FieldType type, LocateOptions o) {
  if (have.isNull() || want.isNull()) return have.isNull() && want.isNull();
  bool numeric = have.kind() == Value::Kind::Integer || have.kind() == Value::Kind::Float;
  if (numeric && !o.partialKey) {
    try {
      if (have.kind() == Value::Kind::Integer && want.kind() == Value::Kind::Integer) {
        int s = std::min(have.scale(), want.scale());
        return have.toScaled(s) == want.toScaled(s);
      }
      return have.toDouble() == want.toDouble();
    } catch (const Error&) {
      return false;
    }
  }
  std::string a = have.text(), b = want.text();
  if (type == FieldType::Char) {
    a = text::trimRight(a);
    b = text::trimRight(b);
  }
  if (o.caseInsensitive) {
    a = text::upper(a);
    b = text::upper(b);
  }
  return o.partialKey ? text::startsWith(a, b) : a == b;
}

}  // namespace

DataSet::DataSet() = default;

DataSet::DataSet(Connection& connection) : connection_(&connection) {}

DataSet::~DataSet() = default;

// --- parameters and fields -------------------------------------------------------------

void DataSet::setCommandText(std::string_view sql) {
  commandText_ = std::string(sql);
  std::vector<std::pair<std::string, Value>> next;
  for (const std::string& name : scanNamedParams(sql).names) {
    if (name.empty()) continue;
    bool dup = false;
    for (auto& p : next)
      dup = dup || text::sameText(p.first, name);
    if (dup) continue;
    Value v;
    for (auto& p : params_)
      if (text::sameText(p.first, name)) v = p.second;
    next.emplace_back(name, v);
  }
  params_ = std::move(next);
}

std::vector<std::string> DataSet::paramNames() const {
  std::vector<std::string> names;
  for (auto& p : params_)
    names.push_back(p.first);
  return names;
}

bool DataSet::hasParam(std::string_view name) const {
  for (auto& p : params_)
    if (text::sameText(p.first, name)) return true;
  return false;
}

void DataSet::setParam(std::string_view name, const Value& value) {
  for (auto& p : params_) {
    if (text::sameText(p.first, name)) {
      p.second = value;
      return;
    }
  }
  throw Error(ErrorKind::Database, "Parameter '" + std::string(name) + "' not found");
}

Value DataSet::param(std::string_view name) const {
  for (auto& p : params_)
    if (text::sameText(p.first, name)) return p.second;
  return Value();
}

void DataSet::addField(ColumnInfo info) {
  if (isActive()) throw Error(ErrorKind::Database, "Cannot add a field to an open dataset");
  int index = fieldCount();
  fields_.push_back(std::make_unique<Field>(*this, index, std::move(info)));
}

void DataSet::clearFields() {
  if (isActive()) close();
  fields_.clear();
}

void DataSet::buildFields(const std::vector<ColumnInfo>& columns) {
  std::vector<std::unique_ptr<Field>> next;
  for (size_t i = 0; i < columns.size(); ++i) {
    std::unique_ptr<Field> f;
    for (auto& old : fields_)
      if (old && text::sameText(old->name(), columns[i].name)) f = std::move(old);
    if (f) {
      f->index_ = static_cast<int>(i);
      f->info_ = columns[i];
    } else {
      f = std::make_unique<Field>(*this, static_cast<int>(i), columns[i]);
    }
    next.push_back(std::move(f));
  }
  fields_ = std::move(next);
}

Field& DataSet::field(std::string_view name) {
  if (Field* f = findField(name)) return *f;
  throw Error(ErrorKind::Database, "Field '" + std::string(name) + "' not found");
}

Field* DataSet::findField(std::string_view name) {
  for (auto& f : fields_)
    if (text::sameText(f->name(), name)) return f.get();
  return nullptr;
}

std::vector<std::string> DataSet::fieldNames() const {
  std::vector<std::string> names;
  for (auto& f : fields_)
    names.push_back(f->name());
  return names;
}

const Value& DataSet::valueAt(int row, int fieldIndex) const {
  return rows_.at(static_cast<size_t>(row))->values.at(static_cast<size_t>(fieldIndex));
}

const Value& DataSet::currentValue(int fieldIndex) const {
  if (rows_.empty() || state_ == State::Inactive) return kNull;
  return rows_[static_cast<size_t>(cur_)]->values[static_cast<size_t>(fieldIndex)];
}

const Value& DataSet::originalValue(int fieldIndex) const {
  if (rows_.empty() || state_ == State::Inactive) return kNull;
  const Row* r = rows_[static_cast<size_t>(cur_)].get();
  if (state_ == State::Edit && editBackup_) {
    if (!editBackup_->original.empty())
      return editBackup_->original[static_cast<size_t>(fieldIndex)];
    if (editBackup_->status == Row::Status::Inserted) return kNull;
    return editBackup_->values[static_cast<size_t>(fieldIndex)];
  }
  if (r->status == Row::Status::Inserted) return kNull;
  if (!r->original.empty()) return r->original[static_cast<size_t>(fieldIndex)];
  return r->values[static_cast<size_t>(fieldIndex)];
}

// --- open and close --------------------------------------------------------------------

void DataSet::createDataSet() {
  if (isActive()) close();
  rows_.clear();
  deleted_.clear();
  state_ = State::Browse;
  cur_ = 0;
  bof_ = eof_ = true;
  notify([&](DataSetObserver* o) { o->dataSetChanged(*this); });
  if (afterOpen) afterOpen(*this);
}

void DataSet::fetchRows() {
  Statement st(*connection_);
  st.prepare(commandText_, ParamStyle::Named);
  for (auto& p : params_)
    if (st.hasParam(p.first)) st.setParam(p.first, p.second);
  st.execute();
  buildFields(st.columns());
  rows_.clear();
  while (st.fetch()) {
    auto row = std::make_unique<Row>();
    row->values = st.row();
    rows_.push_back(std::move(row));
  }
}

void DataSet::open() {
  if (isActive()) return;
  if (!connection_) {
    createDataSet();
    return;
  }
  fetchRows();
  deleted_.clear();
  state_ = State::Browse;
  cur_ = 0;
  bof_ = true;
  eof_ = rows_.empty();
  notify([&](DataSetObserver* o) { o->dataSetChanged(*this); });
  if (afterOpen) afterOpen(*this);
}

void DataSet::close() {
  if (!isActive()) return;
  if (beforeClose) beforeClose(*this);
  rows_.clear();
  deleted_.clear();
  editBackup_.reset();
  state_ = State::Inactive;
  cur_ = 0;
  bof_ = eof_ = true;
  keyFieldsRead_ = false;
  notify([&](DataSetObserver* o) { o->dataSetChanged(*this); });
}

void DataSet::refresh() {
  requireActive();
  checkBrowseMode();
  if (!connection_) return;
  std::vector<std::string> keys;
  std::vector<Value> keyVals;
  int oldCur = cur_;
  if (!rows_.empty()) {
    keys = keyFields();
    keyVals = keyValues(cur_);
  }
  fetchRows();
  deleted_.clear();
  cur_ = 0;
  bof_ = rows_.empty();
  eof_ = rows_.empty();
  bool found = false;
  if (!keys.empty() && !rows_.empty()) {
    std::vector<int> idx;
    for (auto& k : keys)
      if (Field* f = findField(k)) idx.push_back(f->index());
    if (idx.size() == keys.size()) {
      for (int r = 0; r < recordCount(); ++r) {
        if (rowMatches(r, idx, keyVals, {})) {
          cur_ = r;
          found = true;
          break;
        }
      }
    }
  }
  if (!found && !rows_.empty()) cur_ = std::min(oldCur, recordCount() - 1);
  notify([&](DataSetObserver* o) { o->dataSetChanged(*this); });
}

// --- cursor ----------------------------------------------------------------------------

void DataSet::requireActive() const {
  if (!isActive())
    throw Error(ErrorKind::Database, "Cannot perform this operation on a closed dataset");
}

void DataSet::scrolled() {
  notify([&](DataSetObserver* o) { o->cursorMoved(*this, currentRow()); });
  if (afterScroll) afterScroll(*this);
}

void DataSet::first() {
  requireActive();
  checkBrowseMode();
  cur_ = 0;
  bof_ = true;
  eof_ = rows_.empty();
  scrolled();
}

void DataSet::last() {
  requireActive();
  checkBrowseMode();
  cur_ = rows_.empty() ? 0 : recordCount() - 1;
  eof_ = true;
  bof_ = rows_.empty();
  scrolled();
}

void DataSet::next() {
  requireActive();
  checkBrowseMode();
  if (eof_) return;
  bof_ = false;
  if (cur_ + 1 < recordCount()) {
    ++cur_;
  } else {
    eof_ = true;
  }
  scrolled();
}

void DataSet::prior() {
  requireActive();
  checkBrowseMode();
  if (bof_) return;
  eof_ = false;
  if (cur_ > 0) {
    --cur_;
  } else {
    bof_ = true;
  }
  scrolled();
}

void DataSet::setRecNo(int recNo) {
  requireActive();
  checkBrowseMode();
  if (rows_.empty()) return;
  cur_ = std::clamp(recNo - 1, 0, recordCount() - 1);
  bof_ = eof_ = false;
  scrolled();
}

bool DataSet::rowMatches(int row, const std::vector<int>& fields, const std::vector<Value>& values,
                         LocateOptions options) const {
  for (size_t i = 0; i < fields.size(); ++i) {
    const Value& have = rows_[static_cast<size_t>(row)]->values[static_cast<size_t>(fields[i])];
    if (!valuesMatch(have, values[i], fields_[static_cast<size_t>(fields[i])]->type(), options))
      return false;
  }
  return true;
}

bool DataSet::locate(std::string_view field, const Value& value, LocateOptions options) {
  return locate(std::vector<std::string>{std::string(field)}, std::vector<Value>{value}, options);
}

bool DataSet::locate(const std::vector<std::string>& fields, const std::vector<Value>& values,
                     LocateOptions options) {
  requireActive();
  checkBrowseMode();
  std::vector<int> idx;
  for (const std::string& name : fields)
    idx.push_back(field(name).index());
  for (int r = 0; r < recordCount(); ++r) {
    if (rowMatches(r, idx, values, options)) {
      cur_ = r;
      bof_ = eof_ = false;
      scrolled();
      return true;
    }
  }
  return false;
}

// --- editing ---------------------------------------------------------------------------

void DataSet::requireModifiable(const char* what) {
  requireActive();
  if (readOnly_)
    throw Error(ErrorKind::Database, std::string("Cannot ") + what + " a read-only dataset");
}

void DataSet::edit() {
  try {
    requireModifiable("modify");
    if (state_ == State::Edit || state_ == State::Insert) return;
    if (rows_.empty()) {
      insert();
      return;
    }
    if (beforeEdit) beforeEdit(*this);
    editBackup_ = std::make_unique<Row>(*rows_[static_cast<size_t>(cur_)]);
    state_ = State::Edit;
  } catch (const Error& e) {
    if (!onEditError) throw;
    onEditError(*this, e);
    throw Abort();
  }
  notify([&](DataSetObserver* o) { o->stateChanged(*this); });
  if (afterEdit) afterEdit(*this);
}

void DataSet::startRow(bool atEnd) {
  requireModifiable("modify");
  checkBrowseMode();
  if (beforeInsert) beforeInsert(*this);
  auto row = std::make_unique<Row>();
  row->values.assign(fields_.size(), Value());
  row->assigned.assign(fields_.size(), false);
  row->status = Row::Status::Inserted;
  int pos = atEnd || rows_.empty() ? recordCount() : cur_;
  rows_.insert(rows_.begin() + pos, std::move(row));
  cur_ = pos;
  bof_ = eof_ = false;
  state_ = State::Insert;
  notify([&](DataSetObserver* o) { o->rowInserted(*this, pos); });
  notify([&](DataSetObserver* o) { o->stateChanged(*this); });
  if (onNewRecord) onNewRecord(*this);
  if (afterInsert) afterInsert(*this);
}

void DataSet::insert() {
  startRow(false);
}

void DataSet::append() {
  startRow(true);
}

void DataSet::assign(Field& field, const Value& value) {
  if (state_ != State::Edit && state_ != State::Insert)
    throw Error(ErrorKind::Database, "Dataset not in edit or insert mode");
  Value v = value;
  if (isStringType(field.type()) && field.size() > 0 && !v.isNull()) {
    if (v.kind() != Value::Kind::Text) v = Value::text(v.text());
    if (v.encoding() == Encoding::Utf8) {
      if (text::length(v.raw()) > static_cast<size_t>(field.size()))
        v = Value::text(text::left(v.raw(), static_cast<size_t>(field.size())));
    } else if (v.raw().size() > static_cast<size_t>(field.size())) {
      v = Value::bytes(v.raw().substr(0, static_cast<size_t>(field.size())), v.encoding());
    }
  }
  Row& row = *rows_[static_cast<size_t>(cur_)];
  row.values[static_cast<size_t>(field.index())] = std::move(v);
  if (!row.assigned.empty()) row.assigned[static_cast<size_t>(field.index())] = true;
  notify([&](DataSetObserver* o) { o->rowChanged(*this, cur_); });
  if (field.onChange) field.onChange(field);
}

RequiredFieldError::RequiredFieldError(std::string field)
    : Error(ErrorKind::Database, "Поле '" + field + "' должно иметь значение"),
      field_(std::move(field)) {}

void DataSet::validateRow() {
  const Row& row = *rows_[static_cast<size_t>(cur_)];
  for (auto& f : fields_)
    if (f->required() && row.values[static_cast<size_t>(f->index())].isNull())
      throw RequiredFieldError(f->name());
}

void DataSet::post() {
  if (state_ != State::Edit && state_ != State::Insert) return;
  try {
    if (beforePost) beforePost(*this);
    validateRow();
  } catch (const Error& e) {
    if (!onPostError) throw;
    onPostError(*this, e);
    throw Abort();
  }
  Row& row = *rows_[static_cast<size_t>(cur_)];
  if (state_ == State::Edit) {
    bool changed = row.values != editBackup_->values;
    if (changed && row.status == Row::Status::Unchanged) {
      row.status = Row::Status::Modified;
      row.original = editBackup_->values;
    }
    if (changed) row.seq = ++changeSeq_;
  } else {
    row.seq = ++changeSeq_;
  }
  editBackup_.reset();
  state_ = State::Browse;
  notify([&](DataSetObserver* o) { o->rowChanged(*this, cur_); });
  notify([&](DataSetObserver* o) { o->stateChanged(*this); });
  if (afterPost) afterPost(*this);
}

void DataSet::cancel() {
  if (state_ == State::Insert) {
    int pos = cur_;
    rows_.erase(rows_.begin() + pos);
    if (cur_ >= recordCount()) cur_ = std::max(0, recordCount() - 1);
    bof_ = eof_ = rows_.empty();
    state_ = State::Browse;
    notify([&](DataSetObserver* o) { o->rowRemoved(*this, pos); });
  } else if (state_ == State::Edit) {
    *rows_[static_cast<size_t>(cur_)] = *editBackup_;
    editBackup_.reset();
    state_ = State::Browse;
    notify([&](DataSetObserver* o) { o->rowChanged(*this, cur_); });
  } else {
    return;
  }
  notify([&](DataSetObserver* o) { o->stateChanged(*this); });
  if (afterCancel) afterCancel(*this);
}

void DataSet::checkBrowseMode() {
  if (state_ == State::Edit || state_ == State::Insert) post();
}

void DataSet::remove() {
  try {
    requireModifiable("delete from");
    if (state_ == State::Insert) {
      cancel();
      return;
    }
    if (state_ == State::Edit) cancel();
    if (rows_.empty())
      throw Error(ErrorKind::Database, "Cannot perform this operation on an empty dataset");
    if (beforeDelete) beforeDelete(*this);
  } catch (const Error& e) {
    if (!onDeleteError) throw;
    onDeleteError(*this, e);
    throw Abort();
  }
  int pos = cur_;
  Row& row = *rows_[static_cast<size_t>(pos)];
  if (row.status != Row::Status::Inserted)
    deleted_.push_back(
        Deleted{row.original.empty() ? row.values : row.original, pos, ++changeSeq_});
  bool wasLast = pos == recordCount() - 1;
  rows_.erase(rows_.begin() + pos);
  if (rows_.empty()) {
    cur_ = 0;
    bof_ = eof_ = true;
  } else {
    cur_ = std::min(pos, recordCount() - 1);
    bof_ = false;
    eof_ = wasLast;
  }
  notify([&](DataSetObserver* o) { o->rowRemoved(*this, pos); });
  if (afterDelete) afterDelete(*this);
}

// --- pending changes -------------------------------------------------------------------

bool DataSet::hasPendingChanges() const {
  if (!deleted_.empty()) return true;
  for (auto& r : rows_)
    if (r->status != Row::Status::Unchanged) return true;
  return false;
}

std::string DataSet::updateTable() const {
  return updateTable_.empty() ? tableAfterFrom(commandText_) : updateTable_;
}

std::vector<std::string> DataSet::keyFields() {
  if (!keyFields_.empty()) return keyFields_;
  if (!keyFieldsRead_ && connection_) {
    keyFieldsRead_ = true;
    primaryKey_.clear();
    Statement st(*connection_);
    st.prepare(
        "select s.rdb$field_name from rdb$relation_constraints c "
        "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
        "where c.rdb$relation_name = :T and c.rdb$constraint_type = 'PRIMARY KEY' "
        "order by s.rdb$field_position");
    st.setParam("T", Value::text(updateTable()));
    st.execute();
    while (st.fetch())
      primaryKey_.push_back(text::trim(st.value(0).text()));
  }
  if (!primaryKey_.empty()) return primaryKey_;
  std::vector<std::string> all;
  for (auto& f : fields_)
    if (!f->isBlob() &&
        (f->info().relation.empty() || text::sameText(f->info().relation, updateTable())))
      all.push_back(f->info().origin.empty() ? f->name() : f->info().origin);
  return all;
}

std::vector<Value> DataSet::keyValues(int row) {
  std::vector<Value> vals;
  const Row& r = *rows_[static_cast<size_t>(row)];
  for (const std::string& k : keyFields()) {
    Field* f = nullptr;
    for (auto& fld : fields_)
      if (text::sameText(fld->info().origin.empty() ? fld->name() : fld->info().origin, k))
        f = fld.get();
    if (!f) f = findField(k);
    vals.push_back(f ? r.values[static_cast<size_t>(f->index())] : Value());
  }
  return vals;
}

int DataSet::applyUpdates(int maxErrors) {
  requireActive();
  checkBrowseMode();
  if (!hasPendingChanges()) return 0;
  if (!connection_) throw Error(ErrorKind::Database, "Это не TSimpleDataSet");
  std::string table = updateTable();
  std::vector<std::string> keys = keyFields();

  // Fields of the table and their column names.
  std::vector<std::pair<size_t, std::string>> columns;
  for (auto& f : fields_) {
    const ColumnInfo& c = f->info();
    if (!c.relation.empty() && !text::sameText(c.relation, table)) continue;
    columns.emplace_back(static_cast<size_t>(f->index()), c.origin.empty() ? f->name() : c.origin);
  }

  struct Change {
    std::uint64_t seq;
    Row* row;          // inserted or modified row
    Deleted* deleted;  // or a deleted one
  };
  std::vector<Change> changes;
  for (auto& r : rows_)
    if (r->status != Row::Status::Unchanged) changes.push_back({r->seq, r.get(), nullptr});
  for (auto& d : deleted_)
    changes.push_back({d.seq, nullptr, &d});
  std::sort(changes.begin(), changes.end(),
            [](const Change& a, const Change& b) { return a.seq < b.seq; });

  // The statement of a change, from the table's columns as the change holds them.
  auto statementOf = [&](const Change& ch) {
    using Kind = ChangeStatement::Kind;
    Kind kind = ch.deleted                                ? Kind::Delete
                : ch.row->status == Row::Status::Inserted ? Kind::Insert
                                                          : Kind::Update;
    std::vector<ChangeColumn> held(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
      const auto& [idx, name] = columns[i];
      ChangeColumn& c = held[i];
      c.name = name;
      if (kind == Kind::Delete) {
        c.original = ch.deleted->original[idx];
        continue;
      }
      c.now = ch.row->values[idx];
      if (kind == Kind::Insert) c.assigned = ch.row->assigned[idx];
      if (kind == Kind::Update) c.original = ch.row->original[idx];
    }
    return ChangeStatement::build(kind, table, keys, held);
  };

  Transaction tr(*connection_);
  tr.start();
  int errors = 0;
  std::vector<const Change*> applied;
  for (const Change& ch : changes) {
    ChangeStatement change = statementOf(ch);
    if (change.sql.empty()) {
      applied.push_back(&ch);
      continue;
    }
    try {
      Statement st(*connection_, tr);
      st.prepare(change.sql, ParamStyle::Unscanned);
      for (size_t i = 0; i < change.params.size(); ++i)
        st.setParam(static_cast<int>(i), change.params[i]);
      st.execute();
      if (ch.deleted || ch.row->status == Row::Status::Modified) {
        if (st.rowsAffected() == 0)
          throw Error(ErrorKind::Database, "Record not found or changed by another user");
      }
      applied.push_back(&ch);
    } catch (const Error& e) {
      ++errors;
      if (onReconcileError) onReconcileError(*this, e);
      if (maxErrors >= 0 && errors > maxErrors) break;
    }
  }
  if (maxErrors >= 0 && errors > maxErrors) {
    tr.rollback();
    return errors;
  }
  tr.commit();
  for (const Change* ch : applied) {
    if (ch->row) {
      ch->row->status = Row::Status::Unchanged;
      ch->row->original.clear();
      ch->row->assigned.clear();
    } else {
      ch->deleted->seq = 0;
    }
  }
  std::erase_if(deleted_, [](const Deleted& d) { return d.seq == 0; });
  return errors;
}

void DataSet::cancelUpdates() {
  if (!isActive()) return;
  if (state_ == State::Edit || state_ == State::Insert) cancel();
  std::erase_if(rows_,
                [](const std::unique_ptr<Row>& r) { return r->status == Row::Status::Inserted; });
  for (auto& r : rows_) {
    if (r->status == Row::Status::Modified) {
      r->values = r->original;
      r->original.clear();
      r->status = Row::Status::Unchanged;
    }
  }
  for (auto it = deleted_.rbegin(); it != deleted_.rend(); ++it) {
    auto row = std::make_unique<Row>();
    row->values = it->original;
    int pos = std::clamp(it->position, 0, recordCount());
    rows_.insert(rows_.begin() + pos, std::move(row));
  }
  deleted_.clear();
  if (cur_ >= recordCount()) cur_ = std::max(0, recordCount() - 1);
  bof_ = eof_ = rows_.empty();
  notify([&](DataSetObserver* o) { o->dataSetChanged(*this); });
}

void DataSet::mergeChangeLog() {
  for (auto& r : rows_) {
    r->status = Row::Status::Unchanged;
    r->original.clear();
    r->assigned.clear();
  }
  deleted_.clear();
}

// --- observers -------------------------------------------------------------------------

template <typename F>
void DataSet::notify(F f) {
  if (disabled_ > 0) return;
  for (DataSetObserver* o : std::vector<DataSetObserver*>(observers_))
    f(o);
}

void DataSet::disableControls() {
  ++disabled_;
}

void DataSet::enableControls() {
  if (disabled_ == 0) return;
  if (--disabled_ == 0) {
    notify([&](DataSetObserver* o) { o->dataSetChanged(*this); });
    notify([&](DataSetObserver* o) { o->cursorMoved(*this, currentRow()); });
  }
}

void DataSet::addObserver(DataSetObserver* observer) {
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void DataSet::removeObserver(DataSetObserver* observer) {
  std::erase(observers_, observer);
}

// --- free functions --------------------------------------------------------------------

std::unique_ptr<DataSet> openQuery(Connection& connection, std::string_view sql) {
  auto ds = std::make_unique<DataSet>(connection);
  ds->setCommandText(sql);
  ds->open();
  return ds;
}

void applyAfterChange(DataSet& dataSet) {
  if (!dataSet.connection()) throw Error("Это не TSimpleDataSet");
  int errors = 0;
  try {
    errors = dataSet.applyUpdates(0);
  } catch (const Error&) {
    // The reconcile hook has reported what the server said.
    errors = 1;
  }
  if (errors != 0) {
    dataSet.cancelUpdates();
    throw Abort();
  }
}

}  // namespace klonar::db
