#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Events.h"
#include "framework/ScriptedPrompter.h"
#include "framework/TextLog.h"
#include "generation/GenDB.h"
#include "generation/RunServices.h"
#include "platform/TempDriveFileSystem.h"
#include "support/TempDatabase.h"

namespace klonar::test {

// Events whose cancel flag follows the test's condition; never cancelled without one.
class StopWhen : public framework::Events {
 public:
  std::function<bool()> condition;
  bool cancelled() const override { return condition && condition(); }
};

// A metadata database, an old and a new database, and a generation window over them. Rows
// of the project tables are inserted by SQL; open() then opens the window on project 1.
class GenFixture : public ::testing::Test {
 public:
  // Every row of a query as "a|b|c", read through a connection of that character set.
  static std::vector<std::string> rows(const TempDatabase& db, const std::string& sql,
                                       const std::string& charset = "WIN1251");

 protected:
  GenFixture();
  // With the new database on the test harness's server.
  explicit GenFixture(const TestServer& newDbServer);

  // A project row (PROJECTID id) naming the old and new databases of the fixture.
  void addProject(int id, const std::string& logTable = "");
  // A catalogue row: "TABLEID, SORTTBL, TABLENAME, PRIMARYINDFIELD, ISISPOLZ, GENNAME,
  // GENTRIGGERKEY, GENLOGTRIGGERS" of project.
  void addTable(int tableId, int sortTbl, const std::string& name, const std::string& key = "",
                const std::string& used = "Y", const std::string& gen = "",
                const std::string& keyTrigger = "N", const std::string& logTriggers = "N",
                int project = 1);
  void addFilter(int tableId, int filterId, const std::string& filter);
  void addScript(int id, const std::string& text, const std::string& beforeCopy,
                 const std::string& used = "Y", const std::string& file = "", int project = 1);
  // Opens the window and makes project 1 current.
  void open();

  // The log's lines from the first one that equals `from`.
  std::vector<std::string> linesFrom(const std::string& from) const;
  std::vector<std::string> lines() const { return log.texts(); }
  // Lines of the log in bold italic.
  std::vector<std::string> errorLines() const;
  TempDatabase meta;
  TempDatabase oldDb;
  TempDatabase newDb;
  framework::TextLog log;
  framework::ScriptedPrompter prompter;
  StopWhen events;
  platform::TempDriveFileSystem fs;
  std::unique_ptr<db::Connection> cnKlonar;
  generation::RunServices services;
  std::unique_ptr<generation::GenDB> gen;
};

}  // namespace klonar::test
