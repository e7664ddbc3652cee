#include "generation/SampleProject.h"

#include <initializer_list>
#include <utility>

#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/NewDatabase.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "platform/FileSystem.h"

namespace klonar::generation {
namespace {

// A path inside the folder, with the folder's own separator.
std::string inFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  char last = folder.back();
  if (last == '/' || last == '\\') return folder + name;
  bool windowsForm =
      folder.find('/') == std::string::npos && folder.find('\\') != std::string::npos;
  return folder + (windowsForm ? "\\" : "/") + name;
}

const char* const kBeforeCopy =
    "/* Before the copy: a table and a procedure of the new version. */\n"
    "CREATE TABLE PRICE_HISTORY (ID INTEGER, PRICE NUMERIC(15,2), NOTE VARCHAR(40));\n"
    "\n"
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE NEW_PRICE (ID INTEGER, PRICE NUMERIC(15,2)) AS\n"
    "BEGIN\n"
    "  INSERT INTO PRICE_HISTORY VALUES (:ID, :PRICE, 'Цена; перенесена');\n"
    "END^\n"
    "SET TERM ; ^\n";

const char* const kAfterCopy =
    "-- After the copy: fill the new columns.\n"
    "UPDATE KINDS SET SORTNO = KINDID * 10;\n"
    "UPDATE GOODS SET QTY = 1 WHERE PRICE > 100; /* дорогие товары */\n"
    "EXECUTE PROCEDURE NEW_PRICE (10, 130.00);\n";

// One catalogue row: what the project's grid shows.
struct CatalogueRow {
  int sortTbl;
  const char* table;
  const char* russianName;
  const char* key;  // null: none
  const char* used;
  const char* update;
  const char* mine;
  const char* logTriggers;
  const char* generator;  // null: none
};

const CatalogueRow kCatalogue[] = {
    {1, "KINDS", "Виды товаров", "KINDID", "Y", "Y", "N", "N", nullptr},
    {2, "GOODS", "Товары", "ID", "Y", "N", "Y", "Y", "GEN_GOODS"},
    {3, "CLIENTS", "Клиенты", "CLIENTID", "Y", "N", "Y", "N", "GEN_CLIENTS"},
    {4, "OBSOLETE", "Больше не нужна", nullptr, "N", "N", "N", "N", nullptr},
};

// The filters of CLIENTS: the clients not in the archive, in two passes.
const char* const kClientFilters[] = {"where CLIENTS.ARCHIVE is null",
                                      "where CLIENTS.ARCHIVE = 'N'"};

db::Value textOrNull(const char* s) {
  return s ? db::Value::text(s) : db::Value::null();
}

// Runs one statement with parameters in the transaction; the first column of its first row
// (null when it gives none).
db::Value run(db::Connection& c, db::Transaction& t, std::string_view sql,
              std::initializer_list<std::pair<const char*, db::Value>> params = {}) {
  db::Statement st(c, t);
  st.prepare(sql);
  for (const auto& [name, value] : params)
    st.setParam(name, value);
  st.execute();
  db::Value v = st.isSelect() && st.fetch() ? st.value(0) : db::Value();
  st.close();
  return v;
}

int nextNumber(const db::Value& max) {
  return max.isNull() ? 1 : static_cast<int>(max.toInt()) + 1;
}

}  // namespace

SampleProject::SampleProject(std::string folder) : folder_(std::move(folder)) {}

std::string SampleProject::oldDatabase() const {
  return inFolder(folder_, "old.fdb");
}

std::string SampleProject::newDatabase() const {
  return inFolder(folder_, "new.fdb");
}

std::string SampleProject::scriptFile(const std::string& name) const {
  return inFolder(inFolder(folder_, "scripts"), name);
}

std::string SampleProject::updateFolder() const {
  return inFolder(folder_, "updates");
}

std::string SampleProject::scriptText(const std::string& name) {
  if (name == kScripts[0]) return kBeforeCopy;
  if (name == kScripts[1]) return kAfterCopy;
  return {};
}

const std::vector<std::string>& SampleProject::oldDatabaseStatements() {
  static const std::vector<std::string> list = {
      "CREATE TABLE KINDS (KINDID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40))",
      "CREATE TABLE GOODS (ID INTEGER NOT NULL PRIMARY KEY, KINDID INTEGER, NAME VARCHAR(60), "
      "PRICE NUMERIC(15,2), MADE DATE, PHOTO BLOB SUB_TYPE 0, REMARK BLOB SUB_TYPE 1, "
      "OLDCODE VARCHAR(10))",
      "CREATE TABLE CLIENTS (CLIENTID INTEGER NOT NULL PRIMARY KEY, FIO VARCHAR(80), "
      "PHONE VARCHAR(20), ARCHIVE CHAR(1))",
      "CREATE TABLE OBSOLETE (ID INTEGER)",
      "INSERT INTO KINDS VALUES (1, 'Напитки')",
      "INSERT INTO KINDS VALUES (2, 'Хлеб и выпечка')",
      "INSERT INTO KINDS VALUES (3, NULL)",
      "INSERT INTO GOODS VALUES (10, 1, 'Чай чёрный «Ёлочка»', 125.50, '17.03.2005', "
      "'PNG-bytes', 'Листовой чай.\nУпаковка 100 г.', 'Ч-01')",
      "INSERT INTO GOODS VALUES (11, 1, 'Кофе молотый', 310, '01.12.2004', NULL, NULL, NULL)",
      "INSERT INTO GOODS VALUES (57, 2, 'Батон нарезной', 42.9, NULL, NULL, 'Свежий', 'Б-57')",
      "INSERT INTO GOODS VALUES (58, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
      "INSERT INTO CLIENTS VALUES (1, 'Иванов Иван Иванович', '+7 495 000-00-01', NULL)",
      "INSERT INTO CLIENTS VALUES (2, 'Петрова Мария', NULL, 'N')",
      "INSERT INTO CLIENTS VALUES (3, 'Сидоров (в архиве)', '+7 812 000-00-03', 'Y')",
  };
  return list;
}

const std::vector<std::string>& SampleProject::newDatabaseStatements() {
  static const std::vector<std::string> list = {
      // An extra column with its default.
      "CREATE TABLE KINDS (KINDID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), "
      "SORTNO INTEGER DEFAULT 0)",
      // OLDCODE is gone; the kind is now a foreign key.
      "CREATE TABLE GOODS (ID INTEGER NOT NULL PRIMARY KEY, KINDID INTEGER, NAME VARCHAR(60), "
      "PRICE NUMERIC(15,2), MADE DATE, PHOTO BLOB SUB_TYPE 0, REMARK BLOB SUB_TYPE 1, "
      "QTY INTEGER DEFAULT 0, CONSTRAINT FK_GOODS_KINDS FOREIGN KEY (KINDID) "
      "REFERENCES KINDS (KINDID) ON UPDATE CASCADE)",
      "CREATE TABLE CLIENTS (CLIENTID INTEGER NOT NULL PRIMARY KEY, FIO VARCHAR(80), "
      "PHONE VARCHAR(20), ARCHIVE CHAR(1))",
      // The change log the log triggers write to.
      "CREATE TABLE CHANGES (TABLENAME VARCHAR(31), FIELDIDNAME VARCHAR(31), IDVALUE INTEGER, "
      "DATEIZM TIMESTAMP, TYPEOPER CHAR(1))",
      "CREATE TABLE AUDIT (N INTEGER, NOTE VARCHAR(60))",
      "CREATE GENERATOR GEN_AUDIT",
      "CREATE TRIGGER GOODS_AUDIT FOR GOODS AFTER INSERT AS BEGIN "
      "INSERT INTO AUDIT VALUES (GEN_ID(GEN_AUDIT, 1), NEW.NAME); END",
  };
  return list;
}

int SampleProject::find(db::Connection& metadata) const {
  db::Statement st(metadata);
  st.prepare("select PROJECTID from PROJECT where OLDALIASNAME = :OLD order by PROJECTID");
  st.setParam("OLD", db::Value::text(oldDatabase()));
  st.execute();
  int id = st.fetch() ? static_cast<int>(st.value(0).toInt()) : 0;
  st.close();
  return id;
}

bool SampleProject::exists(db::Connection& metadata, const platform::FileSystem& fs) const {
  return fs.exists(oldDatabase()) || fs.exists(newDatabase()) || find(metadata) != 0;
}

int SampleProject::build(db::Connection& metadata, const db::ConnectionParams& login,
                         platform::FileSystem& fs) const {
  for (const std::string& f : {folder_, inFolder(folder_, "scripts"), updateFolder()}) {
    std::string why;
    if (!fs.createDirectories(f, &why))
      throw Error(ErrorKind::File, "Не удаётся создать папку " + f + ": " + why);
  }
  buildDatabases(login, fs);
  writeScripts(fs);
  return writeProject(metadata);
}

void SampleProject::buildDatabases(const db::ConnectionParams& login,
                                   platform::FileSystem& fs) const {
  auto params = [&](const std::string& path) {
    db::ConnectionParams p = login;
    p.database = path;
    p.dialect = 1;
    p.charset = "WIN1251";
    return p;
  };
  for (const std::string& path : {oldDatabase(), newDatabase()}) {
    if (!fs.exists(path)) continue;
    try {
      db::Connection::dropDatabase(params(path), &fs);
    } catch (const db::DatabaseError& e) {
      throw Error(ErrorKind::Database,
                  "Не удаётся пересоздать базу данных примера " + path + ": " + e.message());
    }
  }
  db::createDatabaseWith(params(oldDatabase()), fs, oldDatabaseStatements());
  db::createDatabaseWith(params(newDatabase()), fs, newDatabaseStatements());
}

void SampleProject::writeScripts(platform::FileSystem& fs) const {
  for (const char* name : kScripts) {
    std::string why;
    if (!fs.writeFile(scriptFile(name), text::toCp1251(scriptText(name)), &why))
      throw Error(ErrorKind::File, "Не удаётся записать файл " + scriptFile(name) + ": " + why);
  }
}

int SampleProject::writeProject(db::Connection& c) const {
  int id = find(c);
  db::Transaction t(c);
  const std::pair<const char*, db::Value> project[] = {
      {"NAME", db::Value::text(kName)},
      {"OLD", db::Value::text(oldDatabase())},
      {"NEW", db::Value::text(newDatabase())},
      {"UPD", db::Value::text(updateFolder())},
  };
  if (id == 0) {
    id = nextNumber(run(c, t, "select max(PROJECTID) from PROJECT"));
    run(c, t,
        "insert into PROJECT (PROJECTID, NAMEPROJECT, OLDALIASNAME, ALIASNAME, LOGTABLENAME, "
        "NEWUPDATEDIRECTORY) values (:ID, :NAME, :OLD, :NEW, 'CHANGES', :UPD)",
        {{"ID", db::Value::integer(id)}, project[0], project[1], project[2], project[3]});
  } else {
    db::Value pid = db::Value::integer(id);
    run(c, t,
        "update PROJECT set NAMEPROJECT = :NAME, OLDALIASNAME = :OLD, ALIASNAME = :NEW, "
        "LOGTABLENAME = 'CHANGES', NEWUPDATEDIRECTORY = :UPD where PROJECTID = :ID",
        {{"ID", pid}, project[0], project[1], project[2], project[3]});
    run(c, t,
        "delete from TABLESFILTERS where TABLEID in "
        "(select TABLEID from TABLES where PROJECTID = :ID)",
        {{"ID", pid}});
    run(c, t, "delete from TABLES where PROJECTID = :ID", {{"ID", pid}});
    run(c, t, "delete from SCRIPTFILES where PROJECTID = :ID", {{"ID", pid}});
  }

  int tableId = nextNumber(run(c, t, "select max(TABLEID) from TABLES"));
  for (const CatalogueRow& r : kCatalogue) {
    std::string proc = r.generator ? std::string("Proc") + r.generator : std::string();
    run(c, t,
        "insert into TABLES (TABLEID, SORTTBL, PROJECTID, TABLENAME, RUSNAMETABLE, "
        "PRIMARYINDFIELD, ISISPOLZ, ISUPDATEDATA, ISMYDATA, GENTRIGGERKEY, GENLOGTRIGGERS, "
        "GENNAME, PROCGENNAME) values (:TID, :SORT, :ID, :T, :RUS, :KEY, :USED, :UPD, :MINE, "
        "'N', :LOG, :GEN, :PROC)",
        {{"TID", db::Value::integer(tableId)},
         {"SORT", db::Value::integer(r.sortTbl)},
         {"ID", db::Value::integer(id)},
         {"T", db::Value::text(r.table)},
         {"RUS", db::Value::text(r.russianName)},
         {"KEY", textOrNull(r.key)},
         {"USED", db::Value::text(r.used)},
         {"UPD", db::Value::text(r.update)},
         {"MINE", db::Value::text(r.mine)},
         {"LOG", db::Value::text(r.logTriggers)},
         {"GEN", textOrNull(r.generator)},
         {"PROC", r.generator ? db::Value::text(proc) : db::Value::null()}});
    if (std::string_view(r.table) == "CLIENTS") {
      int filterId = 1;
      for (const char* filter : kClientFilters)
        run(c, t,
            "insert into TABLESFILTERS (TABLEID, TABLEFILTERID, FILTERTABLE) "
            "values (:TID, :FID, :F)",
            {{"TID", db::Value::integer(tableId)},
             {"FID", db::Value::integer(filterId++)},
             {"F", db::Value::text(filter)}});
    }
    ++tableId;
  }

  int scriptId = nextNumber(run(c, t, "select max(SCRIPTFILEID) from SCRIPTFILES"));
  for (const char* name : kScripts) {
    bool before = std::string_view(name) == kScripts[0];
    run(c, t,
        "insert into SCRIPTFILES (SCRIPTFILEID, PROJECTID, SCRIPTFILENAME, ISISPOLZ, "
        "SCRIPTORDERID, BEFORECOPY, SCRIPTDATA) values (:SID, :ID, :FILE, 'Y', :SID, :BEFORE, "
        ":TEXT)",
        {{"SID", db::Value::integer(scriptId)},
         {"ID", db::Value::integer(id)},
         {"FILE", db::Value::text(scriptFile(name))},
         {"BEFORE", db::Value::text(before ? "Y" : "N")},
         {"TEXT", db::Value::text(scriptText(name))}});
    ++scriptId;
  }
  t.commit();
  return id;
}

}  // namespace klonar::generation
