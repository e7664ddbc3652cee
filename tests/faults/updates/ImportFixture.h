#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generation/GenFixture.h"
#include "support/TestPaths.h"
#include "support/TestServer.h"

namespace klonar::test {

// The real klonar-cli loading an update file of 200,000 rows into a recipient with a
// trigger, an index and a foreign key, whose rows changed since the file was written.
class ImportFixture : public GenFixture {
 protected:
  static constexpr int kRows = 200000;
  ImportFixture() = default;
  // With the recipient on the test harness's server, whose password the commands give.
  explicit ImportFixture(const TestServer& server)
      : GenFixture(server), recipientPassword_(server.password) {}
  void SetUp() override {
    newDb.execute(
        {"create table KINDS (KINDID integer not null primary key)",
         "create table ITEMS (ID integer not null primary key, KINDID integer, NAME "
         "varchar(40), constraint FK_ITEMS_KINDS foreign key (KINDID) references KINDS)",
         "create index ITEMS_NAME on ITEMS (NAME)",
         "create trigger ITEMS_BI for ITEMS before insert as begin new.NAME = upper(new.NAME); end",
         "insert into KINDS values (1)",
         "execute block as declare i integer = 1; begin while (i <= " + std::to_string(kRows) +
             ") do begin insert into ITEMS values (:i, 1, 'запись ' || :i); i = i + 1; end end"});
    addProject(1);
    updates_ = meta.folder().path() / "upd";
    meta.execute({"update PROJECT set NEWUPDATEDIRECTORY = '" + updates_.string() + "'"});
    addTable(1, 1, "ITEMS", "ID");
    meta.execute({"update TABLES set ISUPDATEDATA = 'Y'"});
    cnKlonar.reset();
    std::string out;
    ASSERT_EQ(runCommand(command("export-updates"), &out, true), 0) << out;
    // What the import is to overwrite, and must not when it is stopped.
    exported = newDb.rows(kFingerprint);
    newDb.execute({"update ITEMS set NAME = 'было' where ID = 1",
                   "insert into ITEMS values (" + std::to_string(kRows + 1) + ", 1, 'новая')"});
  }
  std::string command(const std::string& name) const {
    return "'" + binary("klonar-cli").string() + "' " + name + " --project 1 --metadata '" +
           meta.path() + "' --user SYSDBA --options-file '" +
           (meta.folder().path() / "options.ini").string() + "'" +
           (recipientPassword_.empty() ? "" : " --recipient-password '" + recipientPassword_ + "'");
  }
  std::vector<std::string> args(const std::string& name) const {
    std::vector<std::string> args = {binary("klonar-cli").string(),
                                     name,
                                     "--project",
                                     "1",
                                     "--metadata",
                                     meta.path(),
                                     "--user",
                                     "SYSDBA",
                                     "--options-file",
                                     (meta.folder().path() / "options.ini").string()};
    if (!recipientPassword_.empty())
      args.insert(args.end(), {"--recipient-password", recipientPassword_});
    return args;
  }
  std::filesystem::path work() const { return meta.folder().path(); }

  std::string recipientPassword_;
  std::filesystem::path updates_;
  // The rows of ITEMS as the update file holds them (kFingerprint).
  std::vector<std::string> exported;
  static constexpr const char* kFingerprint =
      "select count(*), min(ID), max(ID), sum(KINDID), min(NAME), max(NAME), "
      "sum(char_length(NAME)) from ITEMS";
};

}  // namespace klonar::test
