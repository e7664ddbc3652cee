#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "GenFixture.h"
#include "base/Error.h"
#include "base/Text.h"
#include "db/ForcedWrites.h"

using namespace klonar;
using klonar::test::GenFixture;

namespace {

class FullRun : public GenFixture {
 protected:
  void SetUp() override {
    oldDb.execute(
        {"create table KINDS (KINDID integer not null primary key, NAME varchar(20))",
         "create table GOODS (ID integer not null primary key, KINDID integer, "
         "NAME varchar(20))",
         "insert into KINDS values (1, 'Напитки')", "insert into KINDS values (2, 'Хлеб')",
         "insert into GOODS values (10, 1, 'Чай')", "insert into GOODS values (57, 2, 'Батон')",
         "insert into GOODS values (12, 1, 'Кофе')"});
    newDb.execute({"create table KINDS (KINDID integer not null primary key, NAME varchar(20))",
                   "create table GOODS (ID integer not null primary key, KINDID integer, "
                   "NAME varchar(20), constraint FK_GOODS_KINDS foreign key (KINDID) "
                   "references KINDS (KINDID) on delete cascade)",
                   "create table AUDIT_LOG (N integer)",
                   "create trigger GOODS_BI for GOODS before insert as begin "
                   "insert into AUDIT_LOG values (new.ID); end"});
    addProject(1);
    // GOODS first: its rows refer to KINDS, which the dropped key lets pass.
    addTable(1, 1, "GOODS", "ID", "Y", "GEN_GOODS");
    addTable(2, 2, "KINDS", "KINDID");
    addTable(3, 3, "UNUSED", "", "N");
    addFilter(2, 1, "where KINDS.KINDID = 1");
    addFilter(2, 2, "where KINDS.KINDID = 2");
    addScript(1, "create table BEFORE_T (A integer);", "Y");
    addScript(2, "insert into BEFORE_T values (1);", "N");
    open();
  }
};

}  // namespace

// The state of a database that a run must leave alone: its rows and its schema.
std::vector<std::string> snapshot(const test::TempDatabase& db) {
  std::vector<std::string> all;
  for (const char* sql :
       {"select * from KINDS order by 1", "select * from GOODS order by 1",
        "select rdb$trigger_name, rdb$trigger_inactive from rdb$triggers "
        "where coalesce(rdb$system_flag, 0) = 0 order by 1",
        "select rdb$index_name, rdb$index_inactive from rdb$indices order by 1",
        "select rdb$constraint_name, rdb$constraint_type from rdb$relation_constraints order by 1",
        "select rdb$generator_name from rdb$generators order by 1",
        "select rdb$relation_name from rdb$relations order by 1"})
    for (const std::string& r : GenFixture::rows(db, sql))
      all.push_back(r);
  return all;
}

// A whole run, line for line: connections, scripts before the copy, the generator
// section, triggers off, foreign keys dropped, each catalogue row with its filters, the
// restore sections, the late scripts, the disconnections and the counters.
TEST_F(FullRun, WritesTheLogLineForLineAndRestoresTheRecipient) {
  std::vector<std::string> before = snapshot(oldDb);
  gen->run();

  std::vector<std::string> got;
  for (const std::string& l : lines())
    if (!text::startsWith(l, "Удаление ограничения: RDB$") &&
        !text::startsWith(l, "Удаление ограничения: INTEG_"))
      got.push_back(l);
  const std::string oldPath = "DatabaseName=" + oldDb.path();
  const std::string newPath = "DatabaseName=" + newDb.path();
  const std::string pad(15, ' ');
  std::vector<std::string> want = {
      oldPath,
      "Connect Ok",
      "",
      newPath,
      "Connect Ok",
      "",
      "Запуск скриптов",
      "",
      "Выполнение скрипта из файла:  C:\\scripts\\s1.sql",
      "",
      "Начало удаления комментариев ",
      "Конец удаления комментариев ",
      "Выполнение скрипта: create table BEFORE_T (A integer);",
      "",
      "",
      "Количество ошибок: 0",
      "Количество предупреждений: 0",
      newPath,
      "Connect Ok",
      "---",
      "Создание генераторов",
      "Выполнение скрипта: CREATE GENERATOR GEN_GOODS",
      "",
      "Выполнение скрипта: SET GENERATOR GEN_GOODS TO 0",
      "",
      "Выполнение скрипта: CREATE PROCEDURE ProcGEN_GOODS",
      " RETURNS (NEWID INTEGER) ",
      "AS ",
      " BEGIN ",
      "    NEWID=GEN_ID(GEN_GOODS,1);",
      "    SUSPEND;",
      " END ",
      "",
      "",
      "---",
      "Получатель отсоединён.",
      "",
      "---",
      "Отключение триггера",
      "Получение названий триггера",
      "Начинаем отключать триггера",
      "Отключение триггера под названием: GOODS_BI" + pad + pad.substr(0, 8),
      "alter trigger GOODS_BI inactive;",
      "---",
      "---",
      "Удаление ограничения: FK_GOODS_KINDS" + pad + pad.substr(0, 2),
      "Для восстановления ограничения: ALTER TABLE GOODS ADD CONSTRAINT FK_GOODS_KINDS "
      "FOREIGN KEY  (KINDID) REFERENCES KINDS (KINDID) ON DELETE CASCADE;",
      "---",
      "SQL: select GOODS.* from GOODS GOODS  ",
      "",
      "Работа с таблицей GOODS завершена",
      "---",
      "SQL: select KINDS.* from KINDS KINDS  where KINDS.KINDID = 1 ",
      "",
      "Работа с таблицей KINDS завершена",
      "SQL: select KINDS.* from KINDS KINDS  where KINDS.KINDID = 2 ",
      "",
      "Работа с таблицей KINDS завершена",
      "---",
      "---",
      newPath,
      "Connect Ok",
      "---",
      "Создание ограничения: ALTER TABLE GOODS ADD CONSTRAINT FK_GOODS_KINDS FOREIGN KEY  "
      "(KINDID) REFERENCES KINDS (KINDID) ON DELETE CASCADE;",
      "---",
      newPath,
      "Connect Ok",
      "---",
      "Включение транзакций",
      "Начинаем включать транзакции",
      "Включение триггера под названием: GOODS_BI" + pad + pad.substr(0, 8),
      "alter trigger GOODS_BI active;",
      "---",
      "Получатель отсоединён.",
      newPath,
      "Connect Ok",
      "Получатель отсоединён.",
      newPath,
      "Connect Ok",
      "---",
      "Обновление значений генераторов",
      "Выполнение скрипта: SET GENERATOR GEN_GOODS TO 57",
      "",
      "---",
      "Получатель отсоединён.",
      newPath,
      "Connect Ok",
      "Запуск скриптов",
      "",
      "Выполнение скрипта из файла:  C:\\scripts\\s2.sql",
      "",
      "Начало удаления комментариев ",
      "Конец удаления комментариев ",
      "Выполнение скрипта: insert into BEFORE_T values (1);",
      "",
      "",
      "Количество ошибок: 0",
      "Количество предупреждений: 0",
      "Источник отсоединён.",
      "Получатель отсоединён.",
      "",
      "Количество ошибок: 0",
      "Количество предупреждений: 0",
      "Количество ошибок в скрипте: 0"};
  EXPECT_EQ(got, want);
  // The three counters close the log in bold.
  ASSERT_GE(log.lines().size(), 3u);
  EXPECT_EQ(log.lines().back().style, framework::kBold);

  EXPECT_EQ(rows(newDb, "select * from GOODS order by ID"),
            (std::vector<std::string>{"10|1|Чай", "12|1|Кофе", "57|2|Батон"}));
  EXPECT_EQ(rows(newDb, "select * from KINDS order by 1"),
            (std::vector<std::string>{"1|Напитки", "2|Хлеб"}));
  EXPECT_EQ(rows(newDb, "select count(*) from AUDIT_LOG"), std::vector<std::string>{"0"});
  EXPECT_EQ(rows(newDb,
                 "select rdb$trigger_inactive from rdb$triggers where "
                 "rdb$trigger_name = 'GOODS_BI'"),
            std::vector<std::string>{"0"});
  EXPECT_EQ(rows(newDb, "select gen_id(GEN_GOODS, 0) from rdb$database"),
            std::vector<std::string>{"57"});
  EXPECT_EQ(rows(newDb, "select rdb$delete_rule from rdb$ref_constraints"),
            std::vector<std::string>{"CASCADE    "});
  EXPECT_EQ(rows(newDb, "select A from BEFORE_T"), std::vector<std::string>{"1"});
  // The old database is only read.
  EXPECT_EQ(snapshot(oldDb), before);
}

// An empty catalogue: every other phase runs; no "SQL: " line.
TEST_F(FullRun, AnEmptyCatalogueRunsTheOtherPhases) {
  meta.execute({"delete from TABLESFILTERS", "delete from TABLES"});
  gen->projectChanged();
  gen->run();
  for (const std::string& l : lines())
    EXPECT_FALSE(text::startsWith(l, "SQL: ")) << l;
  EXPECT_EQ(lines().back(), "Количество ошибок в скрипте: 0");
}

// A database that cannot be opened stops the run before it touches either: the server's
// reason under "Connect False", one error, the counters, and an Error that names the
// database (the command line's exit code 1). The new database keeps its triggers, keys,
// generators and rows; no script has run.
TEST_F(FullRun, ADatabaseThatCannotBeOpenedStopsTheRunBeforeItTouchesEither) {
  struct Case {
    const char* column;
    std::string missing;
    const char* said;
  } cases[] = {
      {"OLDALIASNAME", oldDb.path() + ".missing", "не открылась старая база данных "},
      {"ALIASNAME", newDb.path() + ".missing", "не открылась новая база данных "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    meta.execute({"update PROJECT set OLDALIASNAME = '" + oldDb.path() + "', ALIASNAME = '" +
                      newDb.path() + "'",
                  std::string("update PROJECT set ") + c.column + " = '" + c.missing + "'"});
    gen->projects().refresh();
    std::vector<std::string> oldBefore = snapshot(oldDb), newBefore = snapshot(newDb);
    std::string thrown;
    try {
      gen->run();
    } catch (const Error& e) {
      thrown = e.text();
    }
    const std::string head = std::string("DatabaseError: Генерация не начата: ") + c.said +
                             c.missing + " (I/O error during \"open\" operation for file \"" +
                             c.missing + "\"";
    EXPECT_EQ(thrown.rfind(head, 0), 0u) << thrown;
    std::vector<std::string> errors = errorLines();
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], "Connect False");
    EXPECT_EQ(errors[1].rfind("DatabaseError: I/O error during \"open\"", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2], "Ошибка №1");
    EXPECT_EQ("DatabaseError: " + errors[4] + ".", thrown);
    std::vector<std::string> all = lines();
    ASSERT_GE(all.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(all.end() - 6, all.end()),
              (std::vector<std::string>{"Источник отсоединён.", "Получатель отсоединён.", "",
                                        "Количество ошибок: 1", "Количество предупреждений: 0",
                                        "Количество ошибок в скрипте: 0"}));
    EXPECT_EQ(snapshot(newDb), newBefore);
    EXPECT_EQ(snapshot(oldDb), oldBefore);
    EXPECT_TRUE(db::ForcedWrites::read(*newDb.connect()));
  }
}

// With "Синхронизировать скрипт" on, the run first reloads the stored scripts from their
// files (Windows-1251 on disk).
TEST_F(FullRun, SynchronisesTheScriptsFirstWhenAsked) {
  ASSERT_TRUE(
      fs.writeFile("C:\\scripts\\s1.sql",
                   text::toCp1251("create table FROM_FILE (A varchar(9) default 'файл');\r\n")) ||
      (fs.createDirectories("C:\\scripts") &&
       fs.writeFile("C:\\scripts\\s1.sql",
                    text::toCp1251("create table FROM_FILE (A varchar(9) default 'файл');\r\n"))));
  gen->options().synchroniseScript = true;
  gen->run();
  // s2.sql does not exist: its record keeps its text.
  EXPECT_EQ(prompter.shown(),
            std::vector<std::string>{"error: Не найден файл :\rC:\\scripts\\s2.sql"});
  EXPECT_EQ(rows(newDb,
                 "select count(*) from rdb$relations where rdb$relation_name = "
                 "'FROM_FILE'"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(rows(meta, "select SCRIPTDATA from SCRIPTFILES where SCRIPTFILEID = 1"),
            std::vector<std::string>{"create table FROM_FILE (A varchar(9) default 'файл');\r\n"});
}

namespace {

const char* const kGoodsKey =
    "ALTER TABLE GOODS ADD CONSTRAINT FK_GOODS_KINDS FOREIGN KEY  (KINDID) REFERENCES KINDS "
    "(KINDID) ON DELETE CASCADE;";

bool hasLineStarting(const framework::TextLog& log, const std::string& head) {
  for (const std::string& l : log.texts())
    if (text::startsWith(l, head)) return true;
  return false;
}

// Where a stop request comes, and all that the new database and the log hold after the
// restore. GOODS_BI is always on again; KINDS_BI, off before the run, is switched on only
// by a restore after the run had switched the triggers off. The key is back unless the
// goods copied so far refer to kinds not copied yet (GOODS comes first); then it is
// counted and waits in the restore script, which the log names.
struct StopCase {
  const char* name;
  std::function<bool(const framework::TextLog&)> stopWhen;
  int keysLeft;              // foreign keys not restored, left in the restore script
  const char* kindsTrigger;  // KINDS_BI's inactive flag
  const char* goods;         // rows of GOODS
  const char* beforeTable;   // BEFORE_T, which the late script would fill
  const char* generator;     // GEN_GOODS
  const char* stopLine;      // the log's line on the copy stopped ("": none)
  const char* scriptKey;     // the restore script's fourth line ("": none)
};

void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

class StopRun : public FullRun, public ::testing::WithParamInterface<StopCase> {
 protected:
  std::string script() const { return (meta.folder().path() / "restore.sql").string(); }
  std::string count(const std::string& sql) const { return rows(newDb, sql).at(0); }
  // "not made", or the rows of BEFORE_T.
  std::string beforeTable() const {
    return count("select count(*) from rdb$relations where rdb$relation_name = 'BEFORE_T'") == "0"
               ? "not made"
               : "made, " + count("select count(*) from BEFORE_T") + " rows";
  }
  // The log's line that starts as the stop line of GOODS' copy ("" when there is none).
  std::string stopLine(const std::string& head) const {
    for (const std::string& l : lines())
      if (text::startsWith(l, head)) return l;
    return {};
  }
  // Whether GEN_GOODS stands at the largest key copied ("no generator" when it is not made).
  std::string generatorAtMax() const {
    if (count("select count(*) from rdb$generators where rdb$generator_name = 'GEN_GOODS'") == "0")
      return "no generator";
    return count("select gen_id(GEN_GOODS, 0) from rdb$database") ==
                   count("select coalesce(max(ID), 0) from GOODS")
               ? "at the maximum"
               : "not at the maximum";
  }
  // The restore script's lines.
  std::vector<std::string> scriptLines() {
    return text::splitLines(text::fromCp1251(fs.readFile(script()).value_or("")));
  }
  static std::string line(const std::vector<std::string>& lines, size_t i) {
    return i < lines.size() ? lines[i] : std::string();
  }
};

}  // namespace

// A stop request ends the run at its next safe point (after the record being copied); the
// restore phase undoes only what the run had done, skips the late scripts, and the log
// says the run was stopped before its counters.
TEST_P(StopRun, StopsAtTheNextSafePointAndRestoresWhatWasDone) {
  const StopCase& c = GetParam();
  gen->restoreScriptPath = script();
  // One table at a time: the label follows every record, and the stop comes at the one
  // the case names.
  gen->copyJobs = 1;
  events.condition = [&] { return c.stopWhen(log); };
  newDb.execute({"create trigger KINDS_BI for KINDS inactive before insert as begin end"});

  EXPECT_THROW(gen->run(), Abort);

  std::vector<std::string> end = {"Источник отсоединён.", "Получатель отсоединён.",
                                  "Генерация остановлена пользователем."};
  std::vector<std::string> keyNote(
      c.keysLeft, "Невыполненные команды восстановления записаны в файл " + script());
  end.insert(end.end(), keyNote.begin(), keyNote.end());
  end.insert(end.end(), {"", "Количество ошибок: " + std::to_string(c.keysLeft),
                         "Количество предупреждений: 0", "Количество ошибок в скрипте: 0"});
  std::vector<std::string> all = lines();
  ASSERT_GE(all.size(), end.size());
  EXPECT_EQ(std::vector<std::string>(all.end() - static_cast<long>(end.size()), all.end()), end);
  EXPECT_EQ(rows(newDb,
                 "select rdb$trigger_name, rdb$trigger_inactive from rdb$triggers where "
                 "rdb$trigger_name in ('GOODS_BI', 'KINDS_BI') order by 1"),
            (std::vector<std::string>{"GOODS_BI" + std::string(23, ' ') + "|0",
                                      "KINDS_BI" + std::string(23, ' ') + "|" + c.kindsTrigger}));
  EXPECT_EQ(count("select count(*) from rdb$relation_constraints where rdb$constraint_type = "
                  "'FOREIGN KEY'"),
            std::to_string(1 - c.keysLeft));
  EXPECT_EQ(count("select count(*) from GOODS"), c.goods);
  EXPECT_EQ(count("select count(*) from KINDS"), "0");
  EXPECT_EQ(count("select count(*) from AUDIT_LOG"), "0");
  EXPECT_EQ(beforeTable(), c.beforeTable);
  EXPECT_EQ(generatorAtMax(), c.generator);
  EXPECT_EQ(stopLine("Копирование таблицы GOODS остановлено после записи "), c.stopLine);
  std::vector<std::string> script = scriptLines();
  EXPECT_EQ(script.size(), static_cast<size_t>(5 * c.keysLeft));
  EXPECT_EQ(line(script, 3), c.scriptKey);
}

INSTANTIATE_TEST_SUITE_P(
    FullRun, StopRun,
    ::testing::Values(StopCase{"AtOnce", [](const framework::TextLog&) { return true; }, 0, "1",
                               "0", "not made", "no generator", "", ""},
                      StopCase{"AfterABeforeCopyStatement",
                               [](const framework::TextLog& l) {
                                 return hasLineStarting(
                                     l, "Выполнение скрипта: create table BEFORE_T");
                               },
                               0, "1", "0", "made, 0 rows", "no generator", "", ""},
                      StopCase{"AtTheSecondRecord",
                               [](const framework::TextLog& l) {
                                 return l.label() == "Копирование таблицы GOODS запись 2";
                               },
                               1, "0", "2", "made, 0 rows", "at the maximum",
                               "Копирование таблицы GOODS остановлено после записи 2", kGoodsKey}),
    [](const ::testing::TestParamInfo<StopCase>& i) { return std::string(i.param.name); });

// A key that cannot be re-created (a copied row refers to no kind) is counted, and its
// statement is appended to the restore script, after what an earlier run left there; the
// log names the file in its last lines.
TEST_F(FullRun, AppendsTheKeysItCannotRestoreToTheRestoreScript) {
  oldDb.execute({"insert into GOODS values (99, 3, 'Ничей')"});
  std::string path = (meta.folder().path() / "restore.sql").string();
  gen->restoreScriptPath = path;
  ASSERT_TRUE(fs.writeFile(path, "-- earlier\r\n"));
  gen->run();

  std::vector<std::string> all = lines();
  ASSERT_GE(all.size(), 5u);
  EXPECT_EQ(all[all.size() - 5], "Невыполненные команды восстановления записаны в файл " + path);
  EXPECT_EQ(all.back(), "Количество ошибок в скрипте: 0");
  EXPECT_EQ(gen->counters().ErrorCount, 1);
  std::string script = text::fromCp1251(fs.readFile(path).value_or(""));
  std::vector<std::string> got = text::splitLines(script);
  ASSERT_EQ(got.size(), 7u) << script;
  EXPECT_EQ(got[0], "-- earlier");
  EXPECT_EQ(got[1], "");
  EXPECT_TRUE(text::startsWith(got[2], "-- Команды восстановления новой базы данных"));
  EXPECT_EQ(got[3], "-- База данных: " + newDb.path());
  EXPECT_EQ(got[4], "-- Запуск: isql-fb -user SYSDBA -i \"" + path + "\" \"" + newDb.path() + "\"");
  EXPECT_EQ(got[5], kGoodsKey);
  EXPECT_EQ(got[6], "COMMIT;");
  EXPECT_NE(script.find("COMMIT;\r\n"), std::string::npos);
}

// The new database writes asynchronously while the run loads it (unless the option keeps
// its forced writes) and synchronously again once the run has ended.
TEST_F(FullRun, ForcedWritesAreOffWhileTheRunLoads) {
  gen->copyJobs = 1;
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept" : "switched off");
    gen->options().forcedWrites = keep;
    std::optional<bool> during;
    events.condition = [&] {
      if (!during && !log.label().empty()) during = db::ForcedWrites::read(*newDb.connect());
      return false;
    };
    gen->run();
    ASSERT_TRUE(during.has_value());
    EXPECT_EQ(*during, keep);
    EXPECT_TRUE(db::ForcedWrites::read(*newDb.connect()));
  }
}

// The bars follow the copy: the records of the table being copied against its source's
// rows (a filter counted with it), the tables copied of those the catalogue copies (a row
// not used is not one of them); they are gone once the run has ended. Copies made side by
// side count the same tables.
TEST_F(FullRun, TheBarsShowTheRecordsOfTheTableAndTheTablesCopied) {
  for (int jobs : {1, 4}) {
    SCOPED_TRACE(jobs);
    newDb.execute({"delete from GOODS", "delete from KINDS"});
    gen->copyJobs = jobs;
    struct Seen {
      std::string title;
      std::int64_t position, max, tables, ofTables;
      bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    events.condition = [&] {
      if (log.barsVisible() && !log.partTitle().empty() && jobs == 1)
        seen.push_back(
            {log.partTitle(), log.filePosition(), log.fileMax(), log.overall(), log.overallMax()});
      return false;
    };
    gen->run();
    EXPECT_FALSE(log.barsVisible());
    EXPECT_EQ(log.overall(), 2);
    EXPECT_EQ(log.overallMax(), 2);
    if (jobs != 1) continue;
    // Sampled between the records: GOODS's three, then KINDS once per filter (one row each).
    for (const Seen& want :
         {Seen{"Записи таблицы GOODS", 1, 3, 0, 2}, Seen{"Записи таблицы GOODS", 3, 3, 0, 2},
          Seen{"Записи таблицы KINDS", 1, 1, 1, 2}})
      EXPECT_NE(std::find(seen.begin(), seen.end(), want), seen.end())
          << want.title << " " << want.position << "/" << want.max << " " << want.tables;
    for (const Seen& s : seen)
      EXPECT_LE(s.position, s.max) << s.title;
  }
}
