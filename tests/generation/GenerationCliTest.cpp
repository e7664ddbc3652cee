#include <gtest/gtest.h>

#include <sstream>

#include "Cli.h"
#include "GenFixture.h"
#include "base/IniFile.h"
#include "base/Text.h"
#include "generation/RunJournal.h"

using namespace klonar;
using klonar::test::GenFixture;

namespace {

class GenerationCli : public GenFixture {
 protected:
  void SetUp() override {
    oldDb.execute({"create table T (ID integer not null primary key, OLD integer)",
                   "insert into T values (1, 5)"});
    newDb.execute({"create table T (ID integer not null primary key)",
                   "create trigger T_BI for T before insert as begin end"});
    addProject(1);
    addTable(1, 1, "T", "ID", "Y", "GEN_T");
    addScript(1, "create table AFTER_T (A integer);", "N");
  }
  struct Result {
    int code;
    std::string out, err;
  };
  Result run(std::vector<std::string> args) {
    args.insert(args.end(), {"--metadata", meta.path(), "--user", "SYSDBA", "--options-file",
                             (meta.folder().path() / "options.ini").string()});
    std::ostringstream out, err;
    int code = cli::runCli(args, out, err, fs);
    return {code, out.str(), err.str()};
  }
  static bool has(const std::string& out, const std::string& line) {
    for (const std::string& l : text::splitLines(out))
      if (l == line) return true;
    return false;
  }
};

}  // namespace

// generate prints the run's log on stdout and exits 3 when a counter is above zero.
TEST_F(GenerationCli, GenerateRunsTheProjectAndExitsByItsCounters) {
  Result r = run({"generate", "--project", "1", "--set", "cbLock_Transact=off"});
  EXPECT_EQ(r.code, 3) << r.err;
  EXPECT_TRUE(has(r.out, "Предупреждение №1Поле не найдено OLD в получателе."));
  EXPECT_TRUE(has(r.out, "Количество ошибок: 0"));
  EXPECT_TRUE(has(r.out, "Количество предупреждений: 1"));
  EXPECT_TRUE(has(r.out, "Количество ошибок в скрипте: 0"));
  EXPECT_FALSE(has(r.out, "Отключение триггера"));
  EXPECT_EQ(rows(newDb, "select ID from T"), std::vector<std::string>{"1"});
  EXPECT_EQ(rows(newDb, "select count(*) from AFTER_T"), std::vector<std::string>{"0"});

  oldDb.execute({"update T set OLD = null"});
  newDb.execute(
      {"delete from T", "drop table AFTER_T", "drop procedure ProcGEN_T", "drop generator GEN_T"});
  EXPECT_EQ(run({"generate", "--project", "1"}).code, 0);
}

// A generation whose old database cannot be opened prints the server's reason and the
// counters, names the database on stderr and exits 1; the new database keeps its trigger.
TEST_F(GenerationCli, GenerateWithAMissingOldDatabaseExitsOne) {
  meta.execute({"update PROJECT set OLDALIASNAME = '" + oldDb.path() + ".missing'"});
  Result r = run({"generate", "--project", "1"});
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_EQ(r.err.rfind("DatabaseError: Генерация не начата: не открылась старая база данных " +
                            oldDb.path() + ".missing (I/O error",
                        0),
            0u)
      << r.err;
  EXPECT_TRUE(has(r.out, "Connect False"));
  EXPECT_TRUE(has(r.out, "Количество ошибок: 1"));
  EXPECT_FALSE(has(r.out, "Отключение триггера"));
  EXPECT_EQ(rows(newDb, "select count(*) from rdb$generators where rdb$generator_name = 'GEN_T'"),
            std::vector<std::string>{"0"});
}

TEST_F(GenerationCli, BadUsageAndMissingProjects) {
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const std::vector<Case> cases = {
      {{"generate"}, 2},
      {{"generate", "--project", "1", "--set", "cbNoSuch=on"}, 2},
      {{"generate", "--project", "1", "--set", "cbRunScript=maybe"}, 2},
      {{"triggers", "sideways", "--project", "1"}, 2},
      {{"generate", "--project", "1", "--answer", "perhaps"}, 2},
      {{"generate", "--project", "9"}, 1},
      {{"run-script", "--project", "1", "--script", "7"}, 1},
      {{"generate", "--project", "1", "--jobs", "0"}, 2},
      {{"generate", "--project", "1", "--jobs", "65"}, 2},
      {{"generate", "--project", "1", "--forced-writes", "maybe"}, 2},
      // Only the commands that load the new database switch its forced writes.
      {{"triggers", "on", "--project", "1", "--forced-writes", "on"}, 2},
      {{"import-updates", "--project", "9", "--forced-writes", "on"}, 1},
      {{"generate", "--project", "9", "--jobs", "64", "--forced-writes", "off"}, 1},
      // Without their option the window's index and trigger commands would do nothing.
      {{"indexes", "off", "--project", "1"}, 2},
      {{"triggers", "on", "--project", "1", "--set", "cbLock_Transact=off"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text::join(c.args, " "));
    EXPECT_EQ(run(c.args).code, c.code);
  }
  Result r = run({"indexes", "on", "--project", "1"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err,
            "klonar-cli: indexes: ничего не сделано: индексы переключаются только при включённом "
            "флажке «Блокировать все индексы»; добавьте --set cbLock_Index=on\n");
  EXPECT_EQ(r.out, "");
}

// recover puts back what the journal of a killed run holds, step by step, and removes the
// journal; what it cannot put back goes to the restore script and stays in the journal.
// Without a journal it says there is nothing to do.
TEST_F(GenerationCli, RecoverRestoresWhatAKilledRunLeftInItsJournal) {
  newDb.execute({"create table P (ID integer not null primary key)",
                 "create table C (ID integer not null primary key, P_ID integer)",
                 "insert into C values (1, 7)", "alter trigger T_BI inactive"});
  const std::string key =
      "ALTER TABLE C ADD CONSTRAINT FK_C_P FOREIGN KEY  (P_ID) REFERENCES P (ID);";
  std::string folder = meta.folder().path().string();
  {
    generation::RunJournal j(folder, newDb.path());
    j.record({generation::JournalStep::trigger("T_BI"),
              generation::JournalStep::constraint("FK_C_P", "C", key, "FOREIGN KEY")});
  }
  Result r = run({"recover", "--project", "1"});
  EXPECT_EQ(r.code, 3) << r.err;
  EXPECT_TRUE(has(r.out, "Включение триггера по журналу: alter trigger T_BI active;"));
  EXPECT_TRUE(has(r.out, "Восстановление ограничения по журналу: " + key));
  EXPECT_TRUE(has(r.out, "Количество ошибок: 1"));
  EXPECT_EQ(rows(newDb,
                 "select rdb$trigger_inactive from rdb$triggers where "
                 "rdb$trigger_name = 'T_BI'"),
            std::vector<std::string>{"0"});
  std::string script = text::fromCp1251(
      fs.readFile((meta.folder().path() / "klonar-restore.sql").string()).value_or(""));
  EXPECT_NE(script.find(key + "\r\nCOMMIT;\r\n"), std::string::npos) << script;
  EXPECT_EQ(script.find("T_BI"), std::string::npos);

  newDb.execute({"delete from C"});
  r = run({"recover", "--project", "1"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(has(r.out, "Восстановление по журналу завершено."));
  EXPECT_EQ(rows(newDb,
                 "select count(*) from rdb$relation_constraints where "
                 "rdb$constraint_name = 'FK_C_P'"),
            std::vector<std::string>{"1"});
  EXPECT_FALSE(generation::RunJournal(folder, newDb.path()).unfinished());
  r = run({"recover", "--project", "1"});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(has(r.out, "Незавершённого журнала запуска для новой базы данных " + newDb.path() +
                             " нет: восстанавливать нечего."));
}

// The window's commands, one by one, each between a connect and a disconnect.
TEST_F(GenerationCli, RunsTheWindowsCommands) {
  Result r = run({"triggers", "off", "--project", "1"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(has(r.out, "alter trigger T_BI inactive;"));
  EXPECT_TRUE(has(r.out, "Получатель отсоединён."));
  EXPECT_EQ(rows(newDb,
                 "select rdb$trigger_inactive from rdb$triggers where "
                 "rdb$trigger_name = 'T_BI'"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(run({"triggers", "on", "--project", "1"}).code, 0);
  EXPECT_EQ(run({"generators", "create", "--project", "1"}).code, 0);
  EXPECT_EQ(rows(newDb, "select count(*) from rdb$generators where rdb$generator_name = 'GEN_T'"),
            std::vector<std::string>{"1"});
  r = run({"run-script", "--project", "1", "--script", "1"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(rows(newDb, "select count(*) from AFTER_T"), std::vector<std::string>{"0"});
  r = run({"run-scripts", "--project", "1"});
  EXPECT_EQ(r.code, 3);  // the table exists now
  EXPECT_TRUE(has(r.out, "Ошибка выполнения скрипта №1"));
}

// Questions take the --answer; the kept options come from the per-user store and go back
// to it only when asked.
TEST_F(GenerationCli, AnswersQuestionsAndKeepsOptions) {
  addTable(2, 2, "GONE");
  Result r = run({"sync-table-names", "--project", "1", "--answer", "yes"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("Таблицы GONE нет в новой базе данных. Удалить её ?"), std::string::npos);
  EXPECT_EQ(rows(meta, "select TABLENAME from TABLES"), std::vector<std::string>{"T"});

  std::string store = (meta.folder().path() / "options.ini").string();
  EXPECT_EQ(run({"indexes", "on", "--project", "1", "--set", "cbLock_Index=on", "--set",
                 "cnSinhronizeScript=on", "--save-options"})
                .code,
            0);
  IniFile ini(store);
  EXPECT_EQ(ini.readString("TfmGenDB", "cbLock_Index"), "Y");
  EXPECT_FALSE(ini.hasKey("TfmGenDB", "cnSinhronizeScript"));  // not a kept option
  r = run({"indexes", "off", "--project", "1"});
  EXPECT_TRUE(has(r.out, "Отключение индексов"));
}

// --set takes each option by its plain name and by its check box's component name alike: the
// kept options flipped by one spelling and back by the other reach the store under their
// keys. An unknown name is refused with the nearest one, and --help lists the plain names.
TEST_F(GenerationCli, SetTakesPlainAndComponentNames) {
  using generation::GenerationOptions;
  const GenerationOptions defaults;
  std::string store = (meta.folder().path() / "options.ini").string();
  for (bool plain : {true, false}) {
    SCOPED_TRACE(plain ? "plain names" : "component names");
    std::vector<std::string> args = {"indexes", "on", "--project", "1", "--save-options"};
    for (const GenerationOptions::Info& o : GenerationOptions::all()) {
      // The index command needs its box on; every other option leaves its default.
      bool on = std::string_view(o.name) == "cbLock_Index" || (defaults.*o.member != plain);
      args.insert(args.end(),
                  {"--set", (plain ? o.plainName : o.name) + std::string(on ? "=on" : "=off")});
    }
    Result r = run(args);
    ASSERT_EQ(r.code, 0) << r.err;
    IniFile ini(store);
    for (const GenerationOptions::Info& o : GenerationOptions::all()) {
      if (!o.kept) continue;
      bool on = std::string_view(o.name) == "cbLock_Index" || (defaults.*o.member != plain);
      EXPECT_EQ(ini.readString("TfmGenDB", o.name), on ? "Y" : "N") << o.name;
    }
  }

  Result r = run({"generate", "--project", "1", "--set", "delete-foriegn-keys=on"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err,
            "klonar-cli: option --set has no value delete-foriegn-keys=on (nearest: "
            "delete-foreign-keys=on)\n");
  std::vector<std::string> names;
  for (const GenerationOptions::Info& o : GenerationOptions::all())
    names.emplace_back(o.plainName);
  std::string listed;
  for (const std::string& line : text::splitLines(run({"generate", "--help"}).out))
    if (text::startsWith(line, "  --set ")) listed = line.substr(line.find(": ") + 2);
  EXPECT_EQ(listed.substr(0, listed.find(" (")), text::join(names, ", "));
}

// A run that cannot re-create a key appends it to klonar-restore.sql beside the options
// file, or to the file --restore-script names, and says so in its last lines.
TEST_F(GenerationCli, KeysThatCannotBeRestoredGoToTheRestoreScript) {
  oldDb.execute({"create table P (ID integer not null primary key)",
                 "create table C (ID integer not null primary key, P_ID integer)",
                 "insert into C values (1, 7)"});
  const std::string key =
      "alter table C add constraint FK_C_P foreign key (P_ID) references P (ID)";
  newDb.execute({"create table P (ID integer not null primary key)",
                 "create table C (ID integer not null primary key, P_ID integer)", key});
  addTable(2, 2, "C", "ID");
  std::string beside = (meta.folder().path() / "klonar-restore.sql").string();
  std::string named = (meta.folder().path() / "named.sql").string();
  for (const std::string& script : {beside, named}) {
    SCOPED_TRACE(script);
    std::vector<std::string> args = {"generate", "--project", "1"};
    if (script == named) {
      newDb.execute({"delete from C", key});
      args.insert(args.end(), {"--restore-script", named});
    }
    Result r = run(args);
    EXPECT_EQ(r.code, 3) << r.err;
    std::vector<std::string> out = text::splitLines(r.out);
    ASSERT_GE(out.size(), 5u);
    EXPECT_EQ(out[out.size() - 5],
              "Невыполненные команды восстановления записаны в файл " + script);
    std::string text = text::fromCp1251(fs.readFile(script).value_or(""));
    EXPECT_NE(text.find("ALTER TABLE C ADD CONSTRAINT FK_C_P FOREIGN KEY  (P_ID) REFERENCES P "
                        "(ID);\r\nCOMMIT;\r\n"),
              std::string::npos)
        << text;
  }
}

// A bare file name for the store is a file in the working folder.
TEST_F(GenerationCli, SavesOptionsToABareFileName) {
  std::filesystem::path folder = meta.folder().path();
  struct InFolder {
    std::filesystem::path saved = std::filesystem::current_path();
    explicit InFolder(const std::filesystem::path& p) { std::filesystem::current_path(p); }
    ~InFolder() { std::filesystem::current_path(saved); }
  } in(folder);
  std::ostringstream out, err;
  int code =
      cli::runCli({"indexes", "on", "--project", "1", "--metadata", meta.path(), "--user", "SYSDBA",
                   "--set", "cbLock_Index=on", "--save-options", "--options-file", "bare.ini"},
                  out, err, fs);
  EXPECT_EQ(code, 0) << err.str();
  EXPECT_EQ(IniFile(folder / "bare.ini").readString("TfmGenDB", "cbLock_Index"), "Y");
}
