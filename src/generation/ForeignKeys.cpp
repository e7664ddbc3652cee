#include "generation/ForeignKeys.h"

#include <vector>

#include "base/Error.h"
#include "base/Text.h"
#include "db/DataSet.h"
#include "db/Statement.h"
#include "generation/GenDB.h"
#include "generation/RunJournal.h"
#include "generation/StatementExecutor.h"

namespace klonar::generation {
namespace {

const char* const kConstraintList =
    "select RDB$CONSTRAINT_NAME CONSTRAINT_NAME,\r\n"
    "       RDB$CONSTRAINT_TYPE CONSTRAINT_TYPE,\r\n"
    "       RDB$INDEX_NAME INDEX_NAME\r\n"
    "from rdb$relation_constraints";
const char* const kTableOfIndex =
    "select rdb$relation_name TableName\r\n  from rdb$indices\r\n"
    "  where RDB$INDEX_NAME = :IndexName;";
const char* const kColumnsOfIndex =
    "select RDB$FIELD_NAME FIELD_NAME,\r\n          RDB$FIELD_POSITION FIELD_POSITION\r\n"
    "from rdb$index_segments where rdb$index_name = :IndexName\r\n"
    "order by rdb$field_position;";
const char* const kReferencedTable =
    "SELECT a.RDB$RELATION_NAME CONSTRAINT_TABLE,a.RDB$INDEX_NAME CONSTR_INDEX,\r\n"
    "  c.RDB$RELATION_NAME REFERENCES_TABLE, c.RDB$INDEX_NAME REFER_INDEX\r\n"
    "  FROM RDB$RELATION_CONSTRAINTS a, RDB$REF_CONSTRAINTS b,\r\n"
    "       RDB$RELATION_CONSTRAINTS c\r\n"
    "  WHERE (a.RDB$CONSTRAINT_NAME = b.RDB$CONSTRAINT_NAME)\r\n"
    "        and (b.RDB$CONST_NAME_UQ = c.RDB$CONSTRAINT_NAME)\r\n"
    "        and(a.RDB$INDEX_NAME=:IndexName)";
// The rules and the index kind of a foreign key, so that it is re-created as it was.
const char* const kKeyRules =
    "select b.RDB$UPDATE_RULE UPDATE_RULE, b.RDB$DELETE_RULE DELETE_RULE,\r\n"
    "       i.RDB$INDEX_TYPE INDEX_TYPE\r\n"
    "  from RDB$REF_CONSTRAINTS b, RDB$RELATION_CONSTRAINTS a, RDB$INDICES i\r\n"
    "  where (b.RDB$CONSTRAINT_NAME = :ConstraintName)\r\n"
    "        and (a.RDB$CONSTRAINT_NAME = b.RDB$CONSTRAINT_NAME)\r\n"
    "        and (i.RDB$INDEX_NAME = a.RDB$INDEX_NAME)";

std::string trimmed(const db::DataSet& ds, int row, int col) {
  return text::trim(ds.valueAt(row, col).text());
}

// The column list of an index: trimmed names in position order, joined by ",".
std::string columnList(const db::DataSet& ds) {
  std::vector<std::string> cols;
  for (int r = 0; r < ds.recordCount(); ++r)
    cols.push_back(trimmed(ds, r, 0));
  return text::join(cols, ",");
}

// " ON UPDATE x" / " ON DELETE y" for every rule other than the default one.
std::string ruleText(const char* what, const std::string& rule) {
  std::string r = text::upperAscii(text::trim(rule));
  return r.empty() || r == "RESTRICT" ? std::string() : std::string(" ON ") + what + " " + r;
}

// The journal's constraint step of a statement re-created.
void markRestored(RunJournal& journal, const std::string& statement) {
  for (const JournalStep& step : journal.pendingOf(JournalStep::Kind::Constraint))
    if (step.statement == statement) journal.undone(step);
}

}  // namespace

std::string ForeignKeys::describe(const std::string& constraint, const std::string& indexName,
                                  std::string& tableName) {
  StatementExecutor exec(w_.services());
  std::vector<std::pair<std::string, db::Value>> byIndex = {
      {"IndexName", db::Value::text(indexName)}};
  auto table = exec.readList(kTableOfIndex, byIndex);
  auto columns = table ? exec.readList(kColumnsOfIndex, byIndex) : nullptr;
  auto referenced = columns ? exec.readList(kReferencedTable, byIndex) : nullptr;
  if (!referenced) return {};
  if (table->isEmpty() || referenced->isEmpty()) {
    w_.services().countScriptError(
        Error(ErrorKind::Database, "Не найден внешний ключ " + text::trim(constraint)));
    return {};
  }
  tableName = trimmed(*table, 0, 0);
  std::string referIndex = trimmed(*referenced, 0, 3);
  auto referColumns = exec.readList(kColumnsOfIndex, {{"IndexName", db::Value::text(referIndex)}});
  auto rules =
      referColumns
          ? exec.readList(kKeyRules, {{"ConstraintName", db::Value::text(text::trim(constraint))}})
          : nullptr;
  if (!rules) return {};

  std::string statement = "ALTER TABLE " + trimmed(*referenced, 0, 0) + " ADD CONSTRAINT " +
                          text::trim(constraint) + " FOREIGN KEY" + " " + " (" +
                          text::trim(columnList(*columns)) + ") REFERENCES " +
                          trimmed(*referenced, 0, 2);
  if (!referColumns->isEmpty()) statement += " (" + columnList(*referColumns) + ")";
  if (!rules->isEmpty()) {
    statement += ruleText("UPDATE", rules->valueAt(0, 0).text());
    statement += ruleText("DELETE", rules->valueAt(0, 1).text());
    std::string index = text::trim(indexName);
    bool descending = rules->valueAt(0, 2).toInt() == 1;
    // Under its own index name, also one the engine gave it: the key comes back as it was.
    if (descending || !text::sameText(index, text::trim(constraint)))
      statement += std::string(" USING ") + (descending ? "DESC " : "") + "INDEX " + index;
  }
  return statement + ";";
}

void ForeignKeys::drop() {
  if (!w_.options().foreignKeysOn()) return;
  RunServices& s = w_.services();
  auto& list = w_.foreignKeyList();
  if (!list) list.emplace();
  list->clear();
  StatementExecutor exec(s);
  auto constraints = exec.readList(kConstraintList);
  s.plain("---");
  for (int r = 0; constraints && r < constraints->recordCount(); ++r) {
    std::string name = systemName(constraints->valueAt(r, 0));
    s.plain("Удаление ограничения: " + name);
    if (text::trim(constraints->valueAt(r, 1).text()) != "FOREIGN KEY") continue;
    std::string indexName = text::trim(constraints->valueAt(r, 2).text());
    std::string table;
    std::string addStatement = describe(name, indexName, table);
    if (addStatement.empty()) continue;
    // The key's definition must survive the run whatever becomes of it: in the log, and in
    // the run's journal before the key is dropped.
    s.plain("Для восстановления ограничения: " + addStatement);
    JournalStep step =
        JournalStep::constraint(text::trim(name), table, addStatement, "FOREIGN KEY");
    if (w_.journal) w_.journal->record(step);
    if (exec.execQuietly("ALTER TABLE " + table + " DROP CONSTRAINT " + text::trim(name) + ";")) {
      list->push_back(addStatement);
    } else if (w_.journal) {
      w_.journal->undone(step);
    }
  }
  s.plain("---");
  s.processEvents();
}

void ForeignKeys::restore() {
  if (!w_.options().foreignKeysOn()) return;
  RunServices& s = w_.services();
  auto& list = w_.foreignKeyList();
  size_t& restored = w_.foreignKeysRestored();
  restored = 0;
  s.plain("---");
  if (list) {
    for (const std::string& statement : *list) {
      if (!create(s, statement)) return;
      ++restored;
      if (w_.journal) markRestored(*w_.journal, statement);
    }
    list.reset();
    restored = 0;
  }
  s.plain("---");
  s.processEvents();
}

bool ForeignKeys::create(RunServices& s, const std::string& statement) {
  s.plain("Создание ограничения: " + statement);
  try {
    db::Statement st(s.cnRecipient);
    st.prepare(statement, db::ParamStyle::Unscanned);
    st.execute();
  } catch (const Error& e) {
    s.countError(e);
    return false;
  }
  return true;
}

}  // namespace klonar::generation
