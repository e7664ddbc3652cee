#include "generation/SchemaPlanner.h"

#include "base/Text.h"
#include "db/Statement.h"
#include "generation/RowObjects.h"

namespace klonar::generation {
namespace {

using Object = GenerationPlan::Object;

const char* const kGeneratorExists =
    "select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = :N";
const char* const kProcedureExists =
    "select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = :N";
const char* const kTriggerExists = "select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME = :N";
const char* const kForeignKeys =
    "select a.RDB$CONSTRAINT_NAME, a.RDB$RELATION_NAME, c.RDB$RELATION_NAME, a.RDB$INDEX_NAME "
    "from RDB$RELATION_CONSTRAINTS a "
    "join RDB$REF_CONSTRAINTS b on b.RDB$CONSTRAINT_NAME = a.RDB$CONSTRAINT_NAME "
    "join RDB$RELATION_CONSTRAINTS c on c.RDB$CONSTRAINT_NAME = b.RDB$CONST_NAME_UQ "
    "where a.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' order by a.RDB$CONSTRAINT_NAME";
const char* const kKeyColumns =
    "select RDB$FIELD_NAME from RDB$INDEX_SEGMENTS where RDB$INDEX_NAME = :N "
    "order by RDB$FIELD_POSITION";

}  // namespace

bool SchemaPlanner::exists(const char* sql, const std::string& name) {
  db::Statement st(recipient_, tr_);
  st.prepare(sql);
  // Names without quotes are stored in upper case.
  st.setParam("N", db::Value::text(text::upper(text::trim(name))));
  st.execute();
  bool found = st.fetch() && st.value(0).toInt() > 0;
  st.close();
  return found;
}

void SchemaPlanner::add(std::vector<Object>& out, Object::Kind kind, const std::string& name,
                        const std::string& table, const char* existsSql) {
  out.push_back({kind, text::trim(name), text::trim(table), existsSql && exists(existsSql, name)});
}

void SchemaPlanner::addRow(const RowObjects& row, std::vector<Object>& out) {
  const RowObjects::Row& r = row.row();
  if (row.hasGenerator()) {
    add(out, Object::Kind::Generator, r.generator, r.table, kGeneratorExists);
    add(out, Object::Kind::Procedure, r.procedure, r.table, kProcedureExists);
  }
  if (row.asksKeyTrigger()) {
    if (row.keyTriggerNamed())
      add(out, Object::Kind::KeyTrigger, row.keyTriggerName(), r.table, kTriggerExists);
    else
      add(out, Object::Kind::Error, row.keyTriggerError(), r.table, nullptr);
  }
  if (row.asksLogTriggers()) {
    if (row.logTriggersNamed()) {
      for (const std::string& name : row.logTriggerNames())
        add(out, Object::Kind::LogTrigger, name, r.table, kTriggerExists);
    } else {
      add(out, Object::Kind::Error, row.logTriggersError(), r.table, nullptr);
    }
  }
}

std::vector<GenerationPlan::ForeignKey> SchemaPlanner::foreignKeys() {
  std::vector<GenerationPlan::ForeignKey> keys;
  std::vector<std::string> indexes;
  db::Statement st(recipient_, tr_);
  st.prepare(kForeignKeys);
  st.execute();
  while (st.fetch()) {
    keys.push_back({text::trim(st.value(0).text()), text::trim(st.value(1).text()), "",
                    text::trim(st.value(2).text())});
    indexes.push_back(text::trim(st.value(3).text()));
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    db::Statement cols(recipient_, tr_);
    cols.prepare(kKeyColumns);
    cols.setParam("N", db::Value::text(indexes[i]));
    cols.execute();
    std::vector<std::string> names;
    while (cols.fetch())
      names.push_back(text::trim(cols.value(0).text()));
    keys[i].columns = text::join(names, ",");
  }
  return keys;
}

}  // namespace klonar::generation
