#include <gtest/gtest.h>

#include "framework/SaveDialog.h"
#include "framework/ScriptedPrompter.h"

using namespace klonar::framework;

namespace {

TEST(SaveDialog, ANameWithoutExtensionGetsTheChosenFiltersOne) {
  const char* logs = "Log-files (*.LOG)|*.LOG|Текстові файли (*.TXT)|*.TXT|Все файлы|*.*";
  struct Case {
    const char* path;
    const char* filter;
    int index;
    const char* expected;
  } cases[] = {
      {"C:\\checks\\check_I", "XML-файл|*.xml|Все файлы|*.*", 1, "C:\\checks\\check_I.xml"},
      {"/home/u/plan", logs, 2, "/home/u/plan.TXT"},
      {"/home/u/run.log", logs, 2, "/home/u/run.log"},  // an extension of its own stays
      {"/home/u/run", logs, 3, "/home/u/run"},          // any file: nothing to add
      {"/home/u/run.", logs, 1, "/home/u/run.LOG"},     // no doubled dot
      {"/home/u.d/run", logs, 1, "/home/u.d/run.LOG"},  // a dot in a folder is no extension
      {"C:\\db", "Базы данных|*.gdb;*.fdb", 1, "C:\\db.gdb"},
      {"C:\\db", "SQL Format (*.sql)|*.sql", 4, "C:\\db"},  // no such filter
      {"C:\\x\\", "SQL Format (*.sql)|*.sql", 1, "C:\\x\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(SaveDialog::withExtension(c.path, c.filter, c.index), c.expected);
  }
}

TEST(SaveDialog, ChooseAppliesTheRuleToWhatTheDialogGave) {
  ScriptedPrompter prompter;
  prompter.queuePath("C:\\goods");
  FileChoice choice;
  choice.filter = "Text files (*.txt)|*.txt|Comma separated values (*.csv)|*.csv";
  choice.filterIndex = 2;
  auto chosen = SaveDialog::choose(prompter, choice);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->path, "C:\\goods.csv");
  EXPECT_FALSE(SaveDialog::choose(prompter, choice));  // cancelled
}

}  // namespace
