#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/Value.h"

namespace klonar::db {
class DataSet;
}

namespace klonar::generation {

class RunServices;

// Statements of the schema and script steps on the recipient (cnRecipient), each run in a
// transaction of its own and committed at once; the text is sent as it stands (a colon is
// plain text). No failure stops the caller: it is logged and counted in ScriptErrorCount.
class StatementExecutor {
 public:
  explicit StatementExecutor(RunServices& services) : s_(services) {}

  // "Выполнение скрипта: " + sql + CR LF; executes; processes events. False on failure.
  bool executeStatement(const std::string& sql);
  // "select max(key) from table" on the recipient; 0 for no row, null or a failure.
  long long maxKeyValue(const std::string& table, const std::string& key);
  // Executes without a log line of its own; a failure is counted and logged like
  // executeStatement's. False on failure.
  bool execQuietly(const std::string& sql);
  // Reads a system-table list on the recipient with the given parameters; a failure is
  // counted and logged like executeStatement's and gives nothing.
  std::unique_ptr<db::DataSet> readList(
      const std::string& sql, const std::vector<std::pair<std::string, db::Value>>& params = {});

 private:
  RunServices& s_;
};

// A name of the system tables as they show it: fixed-width text of 31 characters.
std::string systemName(const db::Value& v);

}  // namespace klonar::generation
