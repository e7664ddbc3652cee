#pragma once

#include <string>

#include "db/ConnectionParams.h"

namespace klonar::test {

// The private Firebird server the test harness started on 127.0.0.1.
struct TestServer {
  std::string host;
  int port = 0;
  std::string user;
  std::string password;
  std::string dataFolder;  // where the server may create databases

  // "127.0.0.1/PORT:" + path: a database string for that server.
  std::string database(const std::string& fileName) const;
  // Reads $KLONAR_TEST_SERVER_INFO; fails the current test (returns false) when absent.
  static bool load(TestServer& out);

  // The records that other attachments of a database on a server have inserted into or
  // updated in the table so far, as its monitoring tables show them. Each call attaches
  // anew (the monitoring tables are a snapshot per transaction) and lets go at once.
  static long long recordsWrittenByOthers(const db::ConnectionParams& database,
                                          const std::string& table);
};

}  // namespace klonar::test
