#include "generation/SqlNames.h"

#include "base/Text.h"
#include "db/Statement.h"
#include "db/Value.h"

namespace klonar::generation {
namespace {

constexpr size_t kMaxIdentifier = 31;

bool isLatinLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The first column of the query's one row, trimmed; empty when it has none.
std::string lookUp(db::Connection& connection, db::Transaction& transaction, const char* sql,
                   const std::vector<std::string>& params) {
  db::Statement st(connection, transaction);
  st.prepare(sql);
  for (size_t i = 0; i < params.size(); ++i)
    st.setParam(static_cast<int>(i), db::Value::text(params[i]));
  st.execute();
  std::string found = st.fetch() ? text::trimRight(st.value(0).text()) : std::string();
  st.close();
  return found;
}

}  // namespace

bool isRegularIdentifier(std::string_view name) {
  if (name.empty() || name.size() > kMaxIdentifier || !isLatinLetter(name[0])) return false;
  for (char c : name)
    if (!isLatinLetter(c) && !(c >= '0' && c <= '9') && c != '_' && c != '$') return false;
  return true;
}

std::string checkedTableName(db::Connection& connection, db::Transaction& transaction,
                             std::string_view name) {
  if (!isRegularIdentifier(name)) return {};
  return lookUp(connection, transaction,
                "select RDB$RELATION_NAME from RDB$RELATIONS where RDB$RELATION_NAME = ?",
                {text::upperAscii(name)});
}

std::string checkedColumnName(db::Connection& connection, db::Transaction& transaction,
                              const std::string& table, std::string_view name) {
  if (!isRegularIdentifier(name)) return {};
  return lookUp(connection, transaction,
                "select RDB$FIELD_NAME from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ? "
                "and RDB$FIELD_NAME = ?",
                {table, text::upperAscii(name)});
}

}  // namespace klonar::generation
