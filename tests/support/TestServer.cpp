#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "db/Connection.h"
#include "support/TempDatabase.h"
#include "support/TestPaths.h"

namespace klonar::test {

std::string TestServer::database(const std::string& fileName) const {
  return host + "/" + std::to_string(port) + ":" + dataFolder + "/" + fileName;
}

bool TestServer::load(TestServer& out) {
  std::string path = serverInfoFile();
  std::ifstream in(path);
  if (!in) {
    ADD_FAILURE() << "the test server is not running (no " << path << ")";
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string k = line.substr(0, eq), v = line.substr(eq + 1);
    if (k == "host") out.host = v;
    if (k == "port") out.port = std::atoi(v.c_str());
    if (k == "user") out.user = v;
    if (k == "password") out.password = v;
    if (k == "data") out.dataFolder = v;
  }
  return out.port != 0;
}

long long TestServer::recordsWrittenByOthers(const db::ConnectionParams& database,
                                             const std::string& table) {
  db::Connection c(database);
  std::vector<std::string> n =
      queryRows(c,
                "select coalesce(sum(r.mon$record_inserts + r.mon$record_updates), 0) "
                "from mon$table_stats t join mon$attachments a on a.mon$stat_id = t.mon$stat_id "
                "join mon$record_stats r on r.mon$stat_id = t.mon$record_stat_id "
                "where a.mon$attachment_id <> current_connection and t.mon$table_name = " +
                    sqlLiteral(table));
  return n.empty() ? 0 : std::stoll(n.front());
}

}  // namespace klonar::test
