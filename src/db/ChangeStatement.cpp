#include "db/ChangeStatement.h"

#include "base/Text.h"

namespace klonar::db {
namespace {

std::string whereKeys(const std::vector<std::string>& keys,
                      const std::vector<ChangeColumn>& columns, std::vector<Value>& params) {
  std::string where;
  for (const std::string& k : keys) {
    const ChangeColumn* key = nullptr;
    for (const ChangeColumn& c : columns)
      if (!key && text::sameText(c.name, k)) key = &c;
    if (!key) continue;
    if (!where.empty()) where += " and ";
    if (key->original.isNull()) {
      where += k + " is null";
    } else {
      where += k + " = ?";
      params.push_back(key->original);
    }
  }
  return where;
}

ChangeStatement insert(std::string_view table, const std::vector<ChangeColumn>& columns) {
  ChangeStatement st;
  std::string names, marks;
  for (const ChangeColumn& c : columns) {
    if (!c.assigned) continue;
    names += (names.empty() ? "" : ", ") + c.name;
    marks += marks.empty() ? "?" : ", ?";
    st.params.push_back(c.now);
  }
  st.sql = "insert into " + std::string(table) +
           (names.empty() ? " default values" : " (" + names + ") values (" + marks + ")");
  return st;
}

ChangeStatement update(std::string_view table, const std::vector<std::string>& keys,
                       const std::vector<ChangeColumn>& columns) {
  ChangeStatement st;
  std::string sets;
  for (const ChangeColumn& c : columns) {
    if (c.now == c.original) continue;
    sets += (sets.empty() ? "" : ", ") + c.name + " = ?";
    st.params.push_back(c.now);
  }
  if (sets.empty()) return {};
  st.sql = "update " + std::string(table) + " set " + sets + " where " +
           whereKeys(keys, columns, st.params);
  return st;
}

}  // namespace

ChangeStatement ChangeStatement::build(Kind kind, std::string_view table,
                                       const std::vector<std::string>& keys,
                                       const std::vector<ChangeColumn>& columns) {
  switch (kind) {
    case Kind::Insert:
      return insert(table, columns);
    case Kind::Update:
      return update(table, keys, columns);
    case Kind::Delete:
      break;
  }
  ChangeStatement st;
  st.sql = "delete from " + std::string(table) + " where ";
  st.sql += whereKeys(keys, columns, st.params);
  return st;
}

}  // namespace klonar::db
