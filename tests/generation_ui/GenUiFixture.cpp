#include "generation_ui/GenUiFixture.h"

#include <QApplication>
#include <QMdiSubWindow>

#include "framework/ui/TMDIChild.h"
#include "generation/ui/TfmGenDB.h"
#include "shell/MetadataSchema.h"

namespace klonar::test {

namespace {

const std::vector<std::string> kTables = {
    "create table KINDS (KINDID integer not null primary key, NAME varchar(20))",
    "create table GOODS (ID integer not null primary key, NAME varchar(20), KINDID integer)"};

std::vector<std::string> withRows(std::vector<std::string> ddl) {
  ddl.push_back("insert into KINDS values (1, 'Tea')");
  for (const char* row : {"(1, 'Green', 1)", "(2, 'Black', 1)", "(3, 'White', 1)"})
    ddl.push_back(std::string("insert into GOODS values ") + row);
  return ddl;
}

}  // namespace

GenUiFixture::GenUiFixture()
    : meta(shell::MetadataSchema::statements(), 1, "WIN1251", "meta.fdb"),
      oldDb(withRows(kTables), 1, "WIN1251", "old.fdb"),
      newDb(kTables, 1, "WIN1251", "new.fdb"),
      cnKlonar(meta.connect()),
      services(log, ui.prompter, events, fs),
      optionsFile((dir.path() / "klonar-options.ini").string()) {
  frame.resize(1200, 900);
  frame.show();
}

GenUiFixture::~GenUiFixture() {
  closeAll();
}

void GenUiFixture::closeAll() {
  for (QMdiSubWindow* s : frame.subWindowList())
    s->close();
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void GenUiFixture::addProject(const std::string& oldPath, const std::string& newPath) {
  meta.execute(
      {"insert into PROJECT (PROJECTID, NAMEPROJECT, OLDALIASNAME, ALIASNAME) values "
       "(1, 'Проект', " +
       sqlLiteral(oldPath.empty() ? oldDb.path() : oldPath) + ", " +
       sqlLiteral(newPath.empty() ? newDb.path() : newPath) + ")"});
}

void GenUiFixture::addTable(int tableId, int sortTbl, const std::string& name,
                            const std::string& key) {
  meta.execute(
      {"insert into TABLES (TABLEID, SORTTBL, PROJECTID, TABLENAME, PRIMARYINDFIELD, "
       "ISISPOLZ, ISUPDATEDATA, ISMYDATA, GENTRIGGERKEY, GENLOGTRIGGERS) values (" +
       std::to_string(tableId) + ", " + std::to_string(sortTbl) + ", 1, " + sqlLiteral(name) +
       ", " + sqlLiteral(key) + ", 'Y', 'Y', 'N', 'N', 'N')"});
}

void GenUiFixture::addScript(int id, const std::string& file, const std::string& text) {
  meta.execute(
      {"insert into SCRIPTFILES (SCRIPTFILEID, PROJECTID, SCRIPTFILENAME, ISISPOLZ, "
       "SCRIPTORDERID, BEFORECOPY, SCRIPTDATA) values (" +
       std::to_string(id) + ", 1, " + sqlLiteral(file) + ", 'Y', " + std::to_string(id) +
       ", 'N', " + sqlLiteral(text) + ")"});
}

generation::ui::TfmGenDB* GenUiFixture::openGen() {
  return framework::ui::TMDIChild::Create<generation::ui::TfmGenDB>(&frame, *cnKlonar, services,
                                                                    optionsFile);
}

std::vector<std::string> GenUiFixture::rows(const TempDatabase& db, const std::string& sql) {
  return db.rows(sql);
}

}  // namespace klonar::test
