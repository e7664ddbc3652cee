#include "GenFixture.h"

#include "db/Statement.h"
#include "shell/MetadataSchema.h"

namespace klonar::test {

GenFixture::GenFixture()
    : meta(shell::MetadataSchema::statements(), 1, "WIN1251", "meta.fdb"),
      oldDb({}, 1, "WIN1251", "old.fdb"),
      newDb({}, 1, "WIN1251", "new.fdb"),
      cnKlonar(meta.connect()),
      services(log, prompter, events, fs) {}

GenFixture::GenFixture(const TestServer& newDbServer)
    : meta(shell::MetadataSchema::statements(), 1, "WIN1251", "meta.fdb"),
      oldDb({}, 1, "WIN1251", "old.fdb"),
      newDb(newDbServer, {}, 1, "WIN1251", "new.fdb"),
      cnKlonar(meta.connect()),
      services(log, prompter, events, fs) {}

void GenFixture::addProject(int id, const std::string& logTable) {
  meta.execute(
      {"insert into PROJECT (PROJECTID, NAMEPROJECT, OLDALIASNAME, ALIASNAME, "
       "LOGTABLENAME) values (" +
       std::to_string(id) + ", 'Проект', " + sqlLiteral(oldDb.path()) + ", " +
       sqlLiteral(newDb.path()) + ", " + (logTable.empty() ? "null" : sqlLiteral(logTable)) + ")"});
}

void GenFixture::addTable(int tableId, int sortTbl, const std::string& name, const std::string& key,
                          const std::string& used, const std::string& gen,
                          const std::string& keyTrigger, const std::string& logTriggers,
                          int project) {
  meta.execute(
      {"insert into TABLES (TABLEID, SORTTBL, PROJECTID, TABLENAME, PRIMARYINDFIELD, "
       "ISISPOLZ, GENNAME, PROCGENNAME, GENTRIGGERKEY, GENLOGTRIGGERS) values (" +
       std::to_string(tableId) + ", " + std::to_string(sortTbl) + ", " + std::to_string(project) +
       ", " + sqlLiteral(name) + ", " + sqlLiteral(key) + ", " + sqlLiteral(used) + ", " +
       sqlLiteral(gen) + ", " + sqlLiteral("Proc" + gen) + ", " + sqlLiteral(keyTrigger) + ", " +
       sqlLiteral(logTriggers) + ")"});
}

void GenFixture::addFilter(int tableId, int filterId, const std::string& filter) {
  meta.execute({"insert into TABLESFILTERS (TABLEID, TABLEFILTERID, FILTERTABLE) values (" +
                std::to_string(tableId) + ", " + std::to_string(filterId) + ", " +
                sqlLiteral(filter) + ")"});
}

void GenFixture::addScript(int id, const std::string& text, const std::string& beforeCopy,
                           const std::string& used, const std::string& file, int project) {
  auto c = meta.connect();
  db::Statement st(*c);
  st.prepare(
      "insert into SCRIPTFILES (SCRIPTFILEID, PROJECTID, SCRIPTFILENAME, ISISPOLZ, "
      "SCRIPTORDERID, BEFORECOPY, SCRIPTDATA) values (:ID, :P, :F, :U, :ID, :B, :D)");
  st.setParam("ID", db::Value::integer(id));
  st.setParam("P", db::Value::integer(project));
  st.setParam(
      "F", db::Value::text(file.empty() ? "C:\\scripts\\s" + std::to_string(id) + ".sql" : file));
  st.setParam("U", db::Value::text(used));
  st.setParam("B", beforeCopy.empty() ? db::Value() : db::Value::text(beforeCopy));
  st.setParam("D", db::Value::text(text));
  st.execute();
}

void GenFixture::open() {
  gen = std::make_unique<generation::GenDB>(*cnKlonar, services);
  // The restore script and the run journals stay in the test's folder.
  gen->useOptionsStore((meta.folder().path() / "klonar-options.ini").string());
  gen->open();
  ASSERT_TRUE(gen->selectProject(1));
}

std::vector<std::string> GenFixture::linesFrom(const std::string& from) const {
  std::vector<std::string> all = log.texts(), out;
  bool on = false;
  for (const std::string& l : all) {
    on = on || l == from;
    if (on) out.push_back(l);
  }
  return out;
}

std::vector<std::string> GenFixture::errorLines() const {
  std::vector<std::string> out;
  for (const auto& l : log.lines())
    if (l.style == (framework::kBold | framework::kItalic)) out.push_back(l.text);
  return out;
}

std::vector<std::string> GenFixture::rows(const TempDatabase& db, const std::string& sql,
                                          const std::string& charset) {
  return db.rows(sql, charset);
}

}  // namespace klonar::test
