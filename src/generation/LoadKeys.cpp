#include "generation/LoadKeys.h"

#include <map>
#include <set>

#include "base/Error.h"
#include "base/Text.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "generation/ForeignKeys.h"
#include "generation/GenDB.h"
#include "generation/RunJournal.h"
#include "generation/StatementExecutor.h"

namespace klonar::generation {
namespace {

// The primary and unique keys of a table with their indexes and, per column in position
// order, what decides how the column compares: its type, length, scale, character set and
// collation.
const char* const kKeys =
    "select rc.RDB$RELATION_NAME, rc.RDB$CONSTRAINT_NAME, rc.RDB$CONSTRAINT_TYPE, "
    "rc.RDB$INDEX_NAME, coalesce(i.RDB$INDEX_TYPE, 0), s.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, "
    "coalesce(f.RDB$FIELD_SUB_TYPE, 0), f.RDB$FIELD_LENGTH, coalesce(f.RDB$FIELD_SCALE, 0), "
    "coalesce(f.RDB$CHARACTER_SET_ID, -1), coalesce(rf.RDB$COLLATION_ID, f.RDB$COLLATION_ID, 0) "
    "from RDB$RELATION_CONSTRAINTS rc "
    "join RDB$INDICES i on i.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
    "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
    "join RDB$RELATION_FIELDS rf on rf.RDB$RELATION_NAME = rc.RDB$RELATION_NAME "
    "and rf.RDB$FIELD_NAME = s.RDB$FIELD_NAME "
    "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
    "where rc.RDB$RELATION_NAME = ? and rc.RDB$CONSTRAINT_TYPE in ('PRIMARY KEY', 'UNIQUE') "
    "order by 1, 2, s.RDB$FIELD_POSITION";
// The keys a foreign key refers to.
const char* const kReferenced = "select RDB$CONST_NAME_UQ from RDB$REF_CONSTRAINTS";
// The tables with a trigger of their own that is active.
const char* const kTriggered =
    "select distinct RDB$RELATION_NAME from RDB$TRIGGERS "
    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and coalesce(RDB$TRIGGER_INACTIVE, 0) = 0 "
    "and RDB$RELATION_NAME is not null";

struct Column {
  std::string name;
  std::vector<long long> kind;  // type, sub type, length, scale, character set, collation
};

struct Key {
  std::string table, name, type, index;
  bool descending = false;
  std::vector<Column> columns;

  std::string statement() const {
    std::vector<std::string> names;
    for (const Column& c : columns)
      names.push_back(c.name);
    return "ALTER TABLE " + table + " ADD CONSTRAINT " + name + " " + type + " (" +
           text::join(names, ",") + ") USING " + (descending ? "DESC " : "") + "INDEX " + index +
           ";";
  }
  // The same columns, each of the same kind.
  bool sameColumns(const Key& other) const {
    if (columns.size() != other.columns.size()) return false;
    for (const Column& c : columns) {
      bool found = false;
      for (const Column& o : other.columns)
        found = found || (o.name == c.name && o.kind == c.kind);
      if (!found) return false;
    }
    return true;
  }
};

using KeysByTable = std::map<std::string, std::vector<Key>>;

std::string trimmedText(const db::Value& v) {
  return text::trim(v.text());
}

KeysByTable readKeys(db::Connection& c, db::Transaction& t,
                     const std::vector<std::string>& tables) {
  KeysByTable keys;
  db::Statement st(c, t);
  st.prepare(kKeys, db::ParamStyle::Unscanned);
  for (const std::string& table : tables) {
    st.setParam(0, db::Value::text(table));
    st.execute();
    while (st.fetch()) {
      std::string name = trimmedText(st.value(1));
      std::vector<Key>& list = keys[table];
      if (list.empty() || list.back().name != name) {
        Key k;
        k.table = table;
        k.name = name;
        k.type = trimmedText(st.value(2));
        k.index = trimmedText(st.value(3));
        k.descending = st.value(4).toInt() == 1;
        list.push_back(std::move(k));
      }
      Column col;
      col.name = trimmedText(st.value(5));
      for (int i = 6; i < 12; ++i)
        col.kind.push_back(st.value(i).isNull() ? -2 : st.value(i).toInt());
      list.back().columns.push_back(std::move(col));
    }
  }
  return keys;
}

std::set<std::string> readNames(db::Connection& c, db::Transaction& t, const char* sql) {
  std::set<std::string> names;
  db::Statement st(c, t);
  st.prepare(sql, db::ParamStyle::Unscanned);
  st.execute();
  while (st.fetch())
    names.insert(trimmedText(st.value(0)));
  return names;
}

bool isEmpty(db::Connection& c, db::Transaction& t, const std::string& table) {
  db::Statement st(c, t);
  st.prepare("select first 1 1 from " + table, db::ParamStyle::Unscanned);
  st.execute();
  bool empty = !st.fetch();
  st.close();
  return empty;
}

}  // namespace

void LoadKeys::drop(const std::vector<std::string>& names) {
  if (names.empty()) return;
  RunServices& s = w_.services();
  std::vector<std::string> tables;
  for (const std::string& name : names)
    tables.push_back(text::upperAscii(text::trim(name)));
  std::vector<Key> chosen;
  try {
    KeysByTable source;
    {
      db::Transaction old(s.cnSource, db::Transaction::Access::ReadOnly);
      source = readKeys(s.cnSource, old, tables);
      old.commit();
    }
    db::Transaction t(s.cnRecipient, db::Transaction::Access::ReadOnly);
    KeysByTable recipient = readKeys(s.cnRecipient, t, tables);
    std::set<std::string> referenced = readNames(s.cnRecipient, t, kReferenced);
    std::set<std::string> triggered = readNames(s.cnRecipient, t, kTriggered);
    for (const std::string& table : tables) {
      auto keys = recipient.find(table);
      auto own = source.find(table);
      if (keys == recipient.end() || own == source.end() || triggered.count(table)) continue;
      std::vector<Key> candidates;
      for (const Key& k : keys->second) {
        bool covered = false;
        for (const Key& o : own->second)
          covered = covered || k.sameColumns(o);
        if (covered && !referenced.count(k.name)) candidates.push_back(k);
      }
      if (candidates.empty() || !isEmpty(s.cnRecipient, t, table)) continue;
      chosen.insert(chosen.end(), candidates.begin(), candidates.end());
    }
    t.commit();
  } catch (const Error& e) {
    s.countScriptError(e);
    return;
  }
  if (chosen.empty()) return;
  std::vector<std::string>& list = w_.keyList();
  list.clear();
  StatementExecutor exec(s);
  s.plain("---");
  s.plain("Ключи, которые строятся после загрузки данных");
  // Every one of them is in the run's journal before the first is dropped.
  std::vector<JournalStep> steps, kept;
  for (const Key& k : chosen)
    steps.push_back(JournalStep::constraint(k.name, k.table, k.statement(), k.type));
  if (w_.journal) w_.journal->record(steps);
  for (const JournalStep& step : steps) {
    s.plain("Удаление ключа " + step.name + " таблицы " + step.table);
    s.plain("Для восстановления ограничения: " + step.statement);
    if (exec.execQuietly("ALTER TABLE " + step.table + " DROP CONSTRAINT " + step.name + ";")) {
      list.push_back(step.statement);
    } else {
      kept.push_back(step);
    }
  }
  if (w_.journal) w_.journal->undone(kept);
  s.plain("---");
  s.processEvents();
}

void LoadKeys::restore() {
  std::vector<std::string>& list = w_.keyList();
  if (list.empty()) return;
  RunServices& s = w_.services();
  s.plain("---");
  s.plain("Создание ключей после загрузки данных");
  // The list keeps what is not re-created, also when a fault ends the walk; the journal
  // learns of the keys re-created in one record at the end (a key found there by a later
  // run is only marked).
  std::vector<std::string> todo = list;
  std::vector<JournalStep> made;
  struct Marking {
    LoadKeys& keys;
    std::vector<JournalStep>& steps;
    ~Marking() {
      try {
        if (keys.w_.journal) keys.w_.journal->undone(steps);
      } catch (const Error&) {
      }
    }
  } marking{*this, made};
  for (const std::string& statement : todo) {
    if (!ForeignKeys::create(s, statement)) continue;
    std::erase(list, statement);
    if (w_.journal)
      for (const JournalStep& step : w_.journal->pendingOf(JournalStep::Kind::Constraint))
        if (step.statement == statement) made.push_back(step);
  }
  s.plain("---");
  s.processEvents();
}

}  // namespace klonar::generation
