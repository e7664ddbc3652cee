#include <gtest/gtest.h>

#include "GenFixture.h"
#include "base/Text.h"
#include "generation/ScriptSplitter.h"

using namespace klonar;
using klonar::generation::ScriptSelection;
using klonar::generation::ScriptSplitter;
using klonar::test::GenFixture;

namespace {

std::vector<std::string> statements(const std::string& script) {
  std::vector<std::string> out;
  for (const auto& item : ScriptSplitter::split(script)) {
    if (item.kind == ScriptSplitter::Item::Kind::SetDialect)
      out.push_back("<dialect " + std::to_string(item.dialect) + ">");
    else if (item.kind == ScriptSplitter::Item::Kind::Quit)
      out.push_back("<quit>");
    else
      out.push_back(item.text);
  }
  return out;
}

}  // namespace

// The script is cut as isql cuts it.
TEST(ScriptSplitter, CutsStatementsAsIsqlDoes) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"two statements keep their ';'",
       "create table T (A integer);\r\ninsert into T values (1);\r\n",
       {"create table T (A integer);", "\r\ninsert into T values (1);"}},
      {"';' inside literals and quoted names is text",
       "insert into T values ('a;b', \"c;d\", q'{e;f}');",
       {"insert into T values ('a;b', \"c;d\", q'{e;f}');"}},
      {"a doubled quote stays inside its literal",
       "insert into T values ('it''s;ok');",
       {"insert into T values ('it''s;ok');"}},
      {"SET TERM sets the terminator and is never sent",
       "set term ^ ;\r\ncreate procedure P as begin exit; end^\r\nset term ; ^\r\n"
       "insert into T values (2);",
       {"\r\ncreate procedure P as begin exit; end", "\r\ninsert into T values (2);"}},
      {"isql's own commands stay on the client",
       "SET NAMES WIN1251;\r\nSET AUTODDL ON;\r\nSET SQL DIALECT 3;\r\nCOMMIT WORK;\r\n"
       "SET GENERATOR G TO 5;\r\nSHOW TABLES;",
       {"<dialect 3>", "\r\nSET GENERATOR G TO 5;"}},
      {"a last statement without terminator still runs",
       "insert into T values (3)",
       {"insert into T values (3)"}},
      {"blank text gives nothing", "  \r\n\t\r\n", {}},
      {"QUIT ends the script",
       "insert into T values (1);\r\nquit;\r\ninsert into T values (2);",
       {"insert into T values (1);", "<quit>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(statements(c.script), c.want);
  }
}

TEST(ScriptSplitter, RemovesCommentsOutsideLiterals) {
  struct Case {
    std::string in;
    ScriptSplitter::CommentError error;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"select /* x */ 1 from T", ScriptSplitter::CommentError::None, "select  1 from T"},
      {"select/* x */1 from T", ScriptSplitter::CommentError::None, "select 1 from T"},
      {"values ('/* not a comment */', '--')-- tail\r\nnext", ScriptSplitter::CommentError::None,
       "values ('/* not a comment */', '--')\r\nnext"},
      {"a /*/ b */ c", ScriptSplitter::CommentError::None, "a  c"},
      {"a */ b", ScriptSplitter::CommentError::NoStart, ""},
      {"a /* b", ScriptSplitter::CommentError::NoEnd, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string out = "junk";
    EXPECT_EQ(ScriptSplitter::removeComments(c.in, out), c.error);
    EXPECT_EQ(out, c.out);
  }
}

namespace {

class Scripts : public GenFixture {
 protected:
  void SetUp() override { addProject(1); }
};

}  // namespace

// A script with a procedure section runs statement by statement, with its heading and
// summary lines; a failing statement is counted and the next one still runs.
TEST_F(Scripts, RunsTheStoredTextStatementByStatement) {
  addScript(1,
            "/* Справочник */\n"
            "create table T (A integer, S varchar(20));\n"
            "insert into T values (1, 'a;b -- c');\n"
            "insert into NOSUCH values (1);\n"
            "set term ^ ;\n"
            "create procedure P returns (R integer) as begin R = 1; suspend; end^\n"
            "set term ; ^\n",
            "N");
  open();
  gen->runScript();
  std::vector<std::string> l = linesFrom("Выполнение скрипта из файла:  C:\\scripts\\s1.sql");
  std::vector<std::string> want = {"Выполнение скрипта из файла:  C:\\scripts\\s1.sql",
                                   "",
                                   "Начало удаления комментариев ",
                                   "Конец удаления комментариев ",
                                   "Выполнение скрипта: ",
                                   "create table T (A integer, S varchar(20));",
                                   "",
                                   "Выполнение скрипта: ",
                                   "insert into T values (1, 'a;b -- c');",
                                   "",
                                   "Выполнение скрипта: ",
                                   "insert into NOSUCH values (1);",
                                   ""};
  ASSERT_GE(l.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + static_cast<long>(want.size())), want);
  EXPECT_EQ(gen->counters().ScriptErrorCount, 1);
  EXPECT_EQ(rows(newDb, "select A, S from T"), std::vector<std::string>{"1|a;b -- c"});
  EXPECT_EQ(rows(newDb, "select R from P"), std::vector<std::string>{"1"});
  std::vector<std::string> tail(l.end() - 5, l.end());
  EXPECT_EQ(tail,
            (std::vector<std::string>{"", "", "Количество ошибок: 0",
                                      "Количество предупреждений: 0", "Получатель отсоединён."}));
  EXPECT_EQ(log.lines().back().style, framework::kPlain);
}

// "Синхронизировать скрипты" reloads each stored text from its file (a missing file shows
// its box and keeps the text) and ends with one line that counts both.
TEST_F(Scripts, SynchronisingEndsWithWhatItDid) {
  addScript(1, "old one", "N");
  addScript(2, "old two", "N");
  addScript(3, "old three", "N");
  ASSERT_TRUE(fs.createDirectories("C:\\scripts"));
  ASSERT_TRUE(fs.writeFile("C:\\scripts\\s1.sql", text::toCp1251("новый")));
  ASSERT_TRUE(fs.writeFile("C:\\scripts\\s3.sql", "three"));
  open();
  gen->synchroniseScripts();
  EXPECT_EQ(rows(meta, "select SCRIPTDATA from SCRIPTFILES order by SCRIPTFILEID"),
            (std::vector<std::string>{"новый", "old two", "three"}));
  EXPECT_EQ(prompter.shown(),
            std::vector<std::string>{"error: Не найден файл :\rC:\\scripts\\s2.sql"});
  EXPECT_EQ(lines(),
            std::vector<std::string>{"Синхронизировано скриптов: 2, не найдено файлов: 1"});
}

// Unbalanced comments show their box and nothing of the script runs; an empty script and
// the option "Выполнять скрипты" off run nothing either.
TEST_F(Scripts, BadOrEmptyScriptsRunNothing) {
  addScript(1, "create table A1 (A integer); */", "N");
  addScript(2, "create table A2 (A integer); /* open", "N");
  addScript(3, "   \r\n\r\n", "N");
  open();
  gen->runAllScripts();
  EXPECT_EQ(prompter.shown(),
            (std::vector<std::string>{"error: Не найдено начало комментария",
                                      "error: Не найдено завершение комментария"}));
  for (const std::string& l : lines())
    EXPECT_FALSE(text::startsWith(l, "Выполнение скрипта: ")) << l;
  int summaries = 0;
  for (const std::string& l : lines())
    summaries += l == "Количество предупреждений: 0";
  EXPECT_EQ(summaries, 3);

  gen->options().runScripts = false;
  log.clear();
  gen->runAllScripts();
  EXPECT_EQ(linesFrom("Запуск скриптов"),
            (std::vector<std::string>{"Запуск скриптов", "Получатель отсоединён."}));
}

// The selection modes: before copy, after copy (BEFORECOPY "N") and all; a script with
// BEFORECOPY null belongs to neither of the first two.
TEST_F(Scripts, SelectionModesFollowBeforeCopy) {
  addScript(1, "", "Y");
  addScript(2, "", "N");
  addScript(3, "", "");
  addScript(4, "", "N", "Y", "", 2);
  open();
  auto ids = [this] {
    std::vector<long long> out;
    db::DataSet& s = gen->scripts();
    for (s.first(); !s.eof(); s.next())
      out.push_back(s["SCRIPTFILEID"].asInt());
    return out;
  };
  EXPECT_EQ(ids(), (std::vector<long long>{1, 2, 3}));
  gen->selectScripts(ScriptSelection::BeforeCopy);
  EXPECT_EQ(gen->scripts().commandText(),
            "select  * from SCRIPTFILES Where (PROJECTID=1)And(BeforeCopy='Y') \r /*FILTER*/ And "
            "(1=1) \r \r  ORDER BY SCRIPTORDERID ");
  EXPECT_EQ(ids(), std::vector<long long>{1});
  gen->selectScripts(ScriptSelection::AfterCopy);
  EXPECT_EQ(ids(), std::vector<long long>{2});
  gen->scriptOrder().DBGridEh->columns[0].sortMarker = framework::SortMarker::Up;
  gen->selectScripts(ScriptSelection::All);
  EXPECT_EQ(ids(), (std::vector<long long>{3, 2, 1}));
}
