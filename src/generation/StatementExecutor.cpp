#include "generation/StatementExecutor.h"

#include "base/Error.h"
#include "base/Text.h"
#include "db/DataSet.h"
#include "db/Statement.h"
#include "generation/RunServices.h"

namespace klonar::generation {

std::string systemName(const db::Value& v) {
  std::string name = text::trimRight(v.text());
  size_t len = text::length(name);
  if (len < 31) name.append(31 - len, ' ');
  return name;
}

bool StatementExecutor::execQuietly(const std::string& sql) {
  try {
    db::Statement st(s_.cnRecipient);
    st.prepare(sql, db::ParamStyle::Unscanned);
    st.execute();
    st.close();
    return true;
  } catch (const Error& e) {
    s_.countScriptError(e);
    return false;
  }
}

bool StatementExecutor::executeStatement(const std::string& sql) {
  s_.plain("Выполнение скрипта: " + sql + "\r\n");
  bool ok = true;
  try {
    db::Statement st(s_.cnRecipient);
    st.prepare(sql, db::ParamStyle::Unscanned);
    st.execute();
    st.close();
    s_.processEvents();
  } catch (const Error& e) {
    s_.countScriptError(e);
    ok = false;
  }
  return ok;
}

long long StatementExecutor::maxKeyValue(const std::string& table, const std::string& key) {
  try {
    db::Statement st(s_.cnRecipient);
    st.prepare("select max(" + key + ") from " + table, db::ParamStyle::Unscanned);
    st.execute();
    long long result = 0;
    if (st.fetch() && !st.value(0).isNull()) result = st.value(0).toInt();
    st.close();
    s_.processEvents();
    return result;
  } catch (const Error& e) {
    s_.countScriptError(e, true);
    return 0;
  }
}

std::unique_ptr<db::DataSet> StatementExecutor::readList(
    const std::string& sql, const std::vector<std::pair<std::string, db::Value>>& params) {
  auto ds = std::make_unique<db::DataSet>(s_.cnRecipient);
  ds->setCommandText(sql);
  try {
    for (const auto& [name, value] : params)
      ds->setParam(name, value);
    ds->open();
    return ds;
  } catch (const Error& e) {
    s_.countScriptError(e);
    return nullptr;
  }
}

}  // namespace klonar::generation
