#include "GenerationFault.h"

#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "shell/MetadataSchema.h"
#include "support/TempDatabase.h"
#include "support/TestPaths.h"
#include "support/TestServer.h"
#include "support/WaitUntil.h"

namespace klonar::test {

// Keyed as the new tables are, so that the run builds the new tables' keys after the load.
const std::vector<std::string> kSourceSchema = {
    "create table A (ID integer not null primary key, NAME varchar(60), NOTE varchar(200))",
    "create table B (ID integer not null primary key, A_ID integer, NAME varchar(60))",
    "create table C (ID integer not null primary key, B_ID integer, NAME varchar(60))"};

namespace {

// Long varied notes, so that A alone fills more than 20 MB (records are packed by runs of
// equal bytes only).
std::string fillSource(long rows) {
  return "execute block as declare i integer = 0; begin while (i < " + std::to_string(rows) +
         ") do begin "
         "insert into A values (:i, 'Имя ' || :i, 'Примечание к записи номер ' || :i || "
         "', заказ ' || (:i * 7919) || ', партия ' || (:i * 104729) || ', склад ' || "
         "mod(:i, 977) || ': длинный русский текст для столбца NOTE'); "
         "insert into B values (:i, :i, 'Б ' || :i); insert into C values (:i, :i, 'В ' || :i); "
         "i = i + 1; end end";
}

long long number(db::Connection& c, const std::string& sql) {
  std::vector<std::string> v = queryRows(c, sql);
  return v.empty() ? -1 : std::stoll(v.front());
}

}  // namespace

const std::vector<std::string> kRecipientSchema = {
    "create table A (ID integer not null primary key, NAME varchar(60), NOTE varchar(200))",
    "create table B (ID integer not null primary key, A_ID integer references A (ID), "
    "NAME varchar(60))",
    "create table C (ID integer not null primary key, B_ID integer references B (ID), "
    "NAME varchar(60))",
    "create index A_NAME on A (NAME)",
    "create index B_NAME on B (NAME)",
    "create trigger A_BI for A before insert as begin end",
    "create trigger C_BI for C before insert as begin end"};

GenerationFault::GenerationFault() : folder_("klonar-fault"), work_(folder_.path()) {}

GenerationFault::~GenerationFault() {
  for (const std::string& path : onServer_) {
    try {
      db::Connection::dropDatabase(params(path));
    } catch (const Error&) {
    }
  }
}

std::string GenerationFault::cli() {
  return binary("klonar-cli").string();
}

db::ConnectionParams GenerationFault::params(const std::string& database) const {
  db::ConnectionParams p;
  p.database = database;
  p.user = "SYSDBA";
  p.password = database.rfind(place_.prefix, 0) == 0 && !place_.prefix.empty() ? place_.password
                                                                               : "masterkey";
  p.charset = "WIN1251";
  return p;
}

void GenerationFault::build(const Place& place, const std::string& newDatabase, long rows,
                            long bigRows) {
  place_ = place;
  std::string name = work_.filename().string();
  oldDb_ = place.prefix + (place.data / (name + "-old.fdb")).string();
  newDb_ = place.prefix + (place.data / (name + "-new.fdb")).string();
  if (!place.prefix.empty()) onServer_ = {oldDb_, newDb_};
  std::vector<std::string> source = kSourceSchema;
  source.push_back(fillSource(rows));
  recreateDatabase(params(oldDb_), source);
  makeRecipient(newDb_, bigRows);
  madeNewDb_ = newDb_;
  if (!newDatabase.empty()) newDb_ = newDatabase;

  meta_ = place.metadataThere ? place.prefix + (place.data / (name + "-meta.fdb")).string()
                              : (work_ / "meta.fdb").string();
  if (place.metadataThere) onServer_.push_back(meta_);
  recreateDatabase(params(meta_), shell::MetadataSchema::statements());
  addProject(1, oldDb_, newDb_);
}

void GenerationFault::makeRecipient(const std::string& database, long bigRows) const {
  std::vector<std::string> schema = kRecipientSchema;
  if (bigRows > 0) {
    schema.push_back("create table BIG (ID integer not null primary key, NAME varchar(60))");
    schema.push_back("execute block as declare i integer = 0; begin while (i < " +
                     std::to_string(bigRows) +
                     ") do begin insert into BIG values (:i, 'Большая ' || (:i * 7919)); "
                     "i = i + 1; end end");
    schema.push_back("create index BIG_NAME on BIG (NAME)");
  }
  recreateDatabase(params(database), schema);
}

void GenerationFault::addProject(int project, const std::string& old,
                                 const std::string& recipient) const {
  db::Connection c(params(meta_));
  c.open();
  std::string p = std::to_string(project);
  c.execute("insert into PROJECT (PROJECTID, NAMEPROJECT, OLDALIASNAME, ALIASNAME) values (" + p +
            ", 'Сбой', '" + old + "', '" + recipient + "')");
  int n = 1;
  for (const char* table : {"A", "B", "C"}) {
    std::string gen = n == 1 ? "GEN_A" : "";
    std::string id = std::to_string((project - 1) * 10 + n);
    c.execute(
        "insert into TABLES (TABLEID, SORTTBL, PROJECTID, TABLENAME, PRIMARYINDFIELD, ISISPOLZ, "
        "GENNAME, PROCGENNAME, GENTRIGGERKEY, GENLOGTRIGGERS) values (" +
        id + ", " + std::to_string(n) + ", " + p + ", '" + table + "', 'ID', 'Y', '" + gen +
        "', 'Proc" + gen + "', 'N', 'N')");
    ++n;
  }
}

std::string GenerationFault::schema(const std::string& database) const {
  return extractedSchema(params(database));
}

std::vector<std::string> GenerationFault::journals() const {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(work_))
    if (e.path().filename().string().rfind("klonar-journal-", 0) == 0)
      found.push_back(e.path().filename().string());
  return found;
}

std::vector<std::string> GenerationFault::generateArgs(int project) const {
  std::vector<std::string> args = {cli(),
                                   "generate",
                                   "--metadata",
                                   meta_,
                                   "--user",
                                   "SYSDBA",
                                   "--project",
                                   std::to_string(project),
                                   "--options-file",
                                   (work_ / "options.ini").string(),
                                   "--restore-script",
                                   restoreScript(),
                                   "--set",
                                   "cbLock_Index=on",
                                   "--source-password",
                                   place_.password,
                                   "--recipient-password",
                                   place_.password};
  if (place_.metadataThere) args.insert(args.begin() + 6, {"--password", place_.password});
  return args;
}

std::unique_ptr<ChildProcess> GenerationFault::startGenerate() const {
  return std::make_unique<ChildProcess>(generateArgs(), work_ / "out.log", work_ / "err.log");
}

std::unique_ptr<ChildProcess> GenerationFault::startAndSignalDuringCopy(int sig) const {
  auto child = startGenerate();
  EXPECT_TRUE(child->waitForOutput("SQL: select A.* from A A", std::chrono::seconds(60)));
  child->signal(sig);
  return child;
}

bool GenerationFault::waitUntilCopying(ChildProcess& run, const std::string& table) const {
  bool copying = false;
  waitUntil(
      [&] {
        copying = TestServer::recordsWrittenByOthers(params(newDb_), table) > 0;
        return copying || !run.running();
      },
      std::chrono::minutes(1));
  return copying && run.running();
}

RecipientState GenerationFault::state(const std::string& database) const {
  db::Connection c(params(database));
  c.open();
  RecipientState s;
  s.triggers =
      queryRows(c,
                "select rdb$trigger_name, coalesce(rdb$trigger_inactive, 0) from rdb$triggers "
                "where coalesce(rdb$system_flag, 0) = 0 order by 1");
  s.indexes = queryRows(c,
                        "select rdb$index_name, coalesce(rdb$index_inactive, 0), "
                        "coalesce(rdb$index_type, 0) from rdb$indices "
                        "where coalesce(rdb$system_flag, 0) = 0 order by 1");
  s.keys = queryRows(c,
                     "select a.rdb$constraint_name, a.rdb$constraint_type, a.rdb$relation_name, "
                     "a.rdb$index_name, c.rdb$relation_name from rdb$relation_constraints a "
                     "left join rdb$ref_constraints b on b.rdb$constraint_name = "
                     "a.rdb$constraint_name left join rdb$relation_constraints c on "
                     "c.rdb$constraint_name = b.rdb$const_name_uq where a.rdb$constraint_type in "
                     "('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY') and a.rdb$relation_name not "
                     "starting 'RDB$' order by 1");
  s.a = number(c, "select count(*) from A");
  s.b = number(c, "select count(*) from B");
  s.c = number(c, "select count(*) from C");
  s.maxA = number(c, "select coalesce(max(ID), 0) from A");
  bool hasGenerator =
      number(c, "select count(*) from rdb$generators where rdb$generator_name = 'GEN_A'") > 0;
  s.generator = hasGenerator ? number(c, "select gen_id(GEN_A, 0) from rdb$database") : -1;
  s.forcedWrites = number(c, "select mon$forced_writes from mon$database") == 1;
  return s;
}

bool GenerationFault::applyRestoreScript(const std::string& database) const {
  db::ConnectionParams p = params(database);
  std::string out;
  int rc = runCommand("isql-fb -q -user SYSDBA -password '" + p.password + "' -i '" +
                          restoreScript() + "' '" + database + "'",
                      &out, true);
  EXPECT_EQ(rc, 0) << out;
  return rc == 0;
}

std::vector<std::string> GenerationFault::lastLines(size_t n) const {
  std::vector<std::string> all = log();
  if (all.size() > n) all.erase(all.begin(), all.end() - static_cast<long>(n));
  return all;
}

bool GenerationFault::logHas(const std::string& line) const {
  for (const std::string& l : log())
    if (l == line) return true;
  return false;
}

void GenerationFault::expectStoppedAndRestored(const ChildProcess::Exit& exit,
                                               const RecipientState& before) const {
  EXPECT_TRUE(exit.exited) << "ended by signal " << exit.signal;
  EXPECT_EQ(exit.code, 1);
  EXPECT_EQ(lastLines(7), (std::vector<std::string>{
                              "Источник отсоединён.", "Получатель отсоединён.",
                              "Генерация остановлена пользователем.", "", "Количество ошибок: 0",
                              "Количество предупреждений: 0", "Количество ошибок в скрипте: 0"}));
  EXPECT_EQ(errors(), std::vector<std::string>{"klonar-cli: получен сигнал остановки; повторный "
                                               "сигнал завершит программу сразу"});
  RecipientState after = state(newDb_);
  EXPECT_EQ(after.triggers, before.triggers);
  EXPECT_EQ(after.indexes, before.indexes);
  EXPECT_EQ(after.keys, before.keys);
  EXPECT_TRUE(after.forcedWrites);
  EXPECT_GT(after.a, 0);
  EXPECT_LT(after.a, kRows);
  EXPECT_EQ(after.b, 0);
  EXPECT_EQ(after.c, 0);
  EXPECT_TRUE(logHas("Копирование таблицы A остановлено после записи " + std::to_string(after.a)));
  EXPECT_EQ(after.generator, after.maxA);
  EXPECT_FALSE(std::filesystem::exists(restoreScript()));
}

}  // namespace klonar::test
