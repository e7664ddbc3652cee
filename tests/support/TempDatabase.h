#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/Connection.h"
#include "db/ConnectionParams.h"
#include "platform/TempFolder.h"

namespace klonar::test {

// A new embedded database in a temporary folder, removed with the object. Built with the
// given dialect and default character set, then the DDL statements run in it.
// Text as an SQL string literal: in single quotes, each quote doubled.
std::string sqlLiteral(const std::string& text);

struct TestServer;

class TempDatabase {
 public:
  explicit TempDatabase(const std::vector<std::string>& ddl = {}, int dialect = 1,
                        const std::string& charset = "WIN1251",
                        const std::string& name = "test.fdb");
  // The same on the test harness's server, in its data folder under a name of its own
  // (path() is the "127.0.0.1/PORT:..." database string); dropped with the object.
  TempDatabase(const TestServer& server, const std::vector<std::string>& ddl, int dialect = 1,
               const std::string& charset = "WIN1251", const std::string& name = "test.fdb");
  ~TempDatabase();
  TempDatabase(const TempDatabase&) = delete;
  TempDatabase& operator=(const TempDatabase&) = delete;

  // Parameters of a connection to it (SYSDBA and its password, the dialect, the given client
  // charset).
  db::ConnectionParams params(const std::string& clientCharset = "WIN1251") const;
  // A new open connection.
  std::unique_ptr<db::Connection> connect(const std::string& clientCharset = "WIN1251") const;
  const std::string& path() const { return path_; }
  const platform::TempFolder& folder() const { return folder_; }
  // Runs statements on a fresh connection.
  void execute(const std::vector<std::string>& statements,
               const std::string& clientCharset = "WIN1251") const;
  // Every row of a query as "a|b|c" ("<null>" for a null).
  std::vector<std::string> rows(const std::string& sql,
                                const std::string& clientCharset = "WIN1251") const;
  // The first column of the first row of a query, as text ("" when null or no row).
  std::string scalar(const std::string& sql, const std::string& clientCharset = "WIN1251") const;

 private:
  void build(const std::vector<std::string>& ddl, const std::string& charset);

  platform::TempFolder folder_;
  std::string path_;
  int dialect_;
  std::string password_ = "masterkey";
  bool onServer_ = false;
};

// Every row of a query on the connection as "a|b|c" (null as "<null>").
std::vector<std::string> queryRows(db::Connection& c, const std::string& sql);
// Makes the database of the parameters anew (an existing one is dropped first), with
// default character set WIN1251, and runs the statements in it.
void recreateDatabase(const db::ConnectionParams& params, const std::vector<std::string>& ddl);
// The schema of the database of the parameters as `isql-fb -x` extracts it (keys with their
// rules, indexes and triggers with their states), without the line that names its file.
// Fails the current test when isql fails.
std::string extractedSchema(const db::ConnectionParams& params);

}  // namespace klonar::test
