#include "support/TempDatabase.h"

#include <gtest/gtest.h>

#include "base/Error.h"
#include "base/Text.h"
#include "db/Statement.h"
#include "support/TestPaths.h"
#include "support/TestServer.h"

namespace klonar::test {

std::string sqlLiteral(const std::string& text) {
  std::string out = "'";
  for (char c : text)
    out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

TempDatabase::TempDatabase(const std::vector<std::string>& ddl, int dialect,
                           const std::string& charset, const std::string& name)
    : folder_("klonar-db"), path_((folder_.path() / name).string()), dialect_(dialect) {
  build(ddl, charset);
}

TempDatabase::TempDatabase(const TestServer& server, const std::vector<std::string>& ddl,
                           int dialect, const std::string& charset, const std::string& name)
    : folder_("klonar-db"),
      path_(server.database(folder_.path().filename().string() + "-" + name)),
      dialect_(dialect),
      password_(server.password),
      onServer_(true) {
  build(ddl, charset);
}

TempDatabase::~TempDatabase() {
  if (!onServer_) return;
  try {
    db::Connection::dropDatabase(params());
  } catch (const Error&) {
  }
}

void TempDatabase::build(const std::vector<std::string>& ddl, const std::string& charset) {
  db::ConnectionParams p = params(charset.empty() ? "NONE" : charset);
  db::Connection::createDatabase(p, charset);
  if (!ddl.empty()) execute(ddl, charset.empty() ? "NONE" : charset);
}

db::ConnectionParams TempDatabase::params(const std::string& clientCharset) const {
  db::ConnectionParams p;
  p.database = path_;
  p.user = "SYSDBA";
  p.password = password_;
  p.dialect = dialect_;
  p.charset = clientCharset;
  return p;
}

std::unique_ptr<db::Connection> TempDatabase::connect(const std::string& clientCharset) const {
  auto c = std::make_unique<db::Connection>(params(clientCharset));
  c->open();
  return c;
}

void TempDatabase::execute(const std::vector<std::string>& statements,
                           const std::string& clientCharset) const {
  auto c = connect(clientCharset);
  for (const std::string& s : statements)
    c->execute(s);
}

std::string TempDatabase::scalar(const std::string& sql, const std::string& clientCharset) const {
  auto c = connect(clientCharset);
  db::Statement st(*c);
  st.prepare(sql);
  st.execute();
  if (!st.fetch()) return {};
  return st.value(0).text();
}

std::vector<std::string> TempDatabase::rows(const std::string& sql,
                                            const std::string& clientCharset) const {
  auto c = connect(clientCharset);
  return queryRows(*c, sql);
}

std::vector<std::string> queryRows(db::Connection& c, const std::string& sql) {
  db::Statement st(c);
  st.prepare(sql);
  st.execute();
  std::vector<std::string> out;
  while (st.fetch()) {
    std::string row;
    for (int i = 0; i < st.columnCount(); ++i)
      row += (i ? "|" : "") + (st.value(i).isNull() ? std::string("<null>") : st.value(i).text());
    out.push_back(row);
  }
  return out;
}

void recreateDatabase(const db::ConnectionParams& params, const std::vector<std::string>& ddl) {
  try {
    db::Connection::dropDatabase(params);
  } catch (const Error&) {
  }
  db::Connection::createDatabase(params, "WIN1251");
  db::Connection c(params);
  c.open();
  for (const std::string& s : ddl)
    c.execute(s);
}

std::string extractedSchema(const db::ConnectionParams& params) {
  std::string out;
  int rc = runCommand("isql-fb -x -user '" + params.user + "' -password '" + params.password +
                          "' '" + params.database + "'",
                      &out, true);
  EXPECT_EQ(rc, 0) << out;
  std::string kept;
  for (const std::string& line : text::splitLines(out))
    if (line.rfind("/* CREATE DATABASE ", 0) != 0) kept += line + "\n";
  return kept;
}

}  // namespace klonar::test
