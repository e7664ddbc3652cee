#include <gtest/gtest.h>

#include "base/Text.h"
#include "framework/ScriptedPrompter.h"
#include "platform/MachineProfile.h"
#include "platform/TempDriveFileSystem.h"
#include "shell/DatabaseList.h"
#include "shell/DatabaseListModel.h"

using namespace klonar;
using namespace klonar::shell;
using framework::Answer;

namespace {

std::string cp(const std::string& utf8) {
  return text::toCp1251(utf8);
}

}  // namespace

TEST(DatabaseList, ReadsShortBlankAndStrayLines) {
  std::string file = cp("Основная | C:\\db\\klonar.gdb | Да | C:\\Klonar\\\r\n"
                        "   \r\n"
                        "\r\n"
                        "Одна\r\n"
                        "Много|b|Нет|4|5|6|7|8|9|10|11|12|13|14|15\n") +
                     "\x98\xff|p\x01|\xc4\xe0\r\n";
  std::vector<DatabaseListEntry> e = DatabaseList::parse(file);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].column[0], "Основная");
  EXPECT_EQ(e[0].column[1], "C:\\db\\klonar.gdb");
  EXPECT_TRUE(e[0].isDefault());
  EXPECT_EQ(e[0].column[3], "C:\\Klonar\\");
  EXPECT_EQ(e[0].column[12], "");
  EXPECT_EQ(e[1].column[0], "Одна");
  EXPECT_FALSE(e[1].isDefault());
  EXPECT_EQ(e[2].column[12], "13");  // columns past the 13th are not read
  EXPECT_TRUE(e[3].isDefault());     // "\xc4\xe0" is "Да"
  EXPECT_EQ(e[3].column[1], "p");    // trimmed of its control byte

  TDBInfo info;
  info.PathDB = "kept";
  platform::TempDriveFileSystem fs;
  ASSERT_TRUE(fs.writeFile("C:\\klonar.ini", cp("a|first|Да|r1\r\nb|second|Да|r2|ib|ini|m|h|mh|"
                                                "s|md|srv|sys\r\nc|third|Нет\r\n")));
  ASSERT_TRUE(DatabaseList::loadDefault(fs, "C:\\klonar.ini", info));
  EXPECT_EQ(info.PathDB, "second");  // the last default line wins
  EXPECT_EQ(info.RootPath, "r2");
  EXPECT_EQ(info.InterBaseFolder, "ib");
  EXPECT_EQ(info.IniDataBase, "ini");
  EXPECT_EQ(info.MetaDataFileName, "md");
  EXPECT_EQ(info.IBServerName, "srv");
  EXPECT_EQ(info.MetaDataSys, "sys");
  EXPECT_FALSE(DatabaseList::loadDefault(fs, "C:\\none.ini", info));
  EXPECT_EQ(info.PathDB, "second");
}

TEST(DatabaseList, WritesThirteenTrimmedColumnsAndDropsBlankRows) {
  std::vector<DatabaseListEntry> rows = DatabaseList::parse(
      cp(" Главная | C:\\k.gdb |Да\r\n | |Да\r\nБез пути||нет\r\n|D:\\only.gdb\r\n"));
  EXPECT_EQ(DatabaseList::format(rows), cp("Главная|C:\\k.gdb|Да||||||||||\r\n"
                                           "Без пути||Нет||||||||||\r\n"
                                           "|D:\\only.gdb|Нет||||||||||\r\n"));
  EXPECT_EQ(DatabaseList::format(DatabaseList::parse(" | \r\n||Да|x\r\n")), "");
}

class DatabaseListModelTest : public testing::Test {
 protected:
  void writeList(const std::string& utf8) { ASSERT_TRUE(fs.writeFile(path, cp(utf8))); }
  std::string listFile() { return text::fromCp1251(fs.readFile(path).value_or("<none>")); }

  platform::TempDriveFileSystem fs;
  platform::MachineProfile profile;
  framework::ScriptedPrompter prompter;
  std::string path = "C:\\klonar.ini";
  DatabaseListModel model{prompter, fs, profile, path};
};

TEST_F(DatabaseListModelTest, LoadsAndFillsTheServerFolderFromTheMachineProfile) {
  profile.ini().writeString(DatabaseListModel::kInterBaseKey, "RootDirectory", "C:\\Firebird\\");
  writeList("a|p1|Нет||C:\\own\\isc4.gdb\r\nb|p2|Да\r\n");
  model.load();
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.current(), 0);
  EXPECT_EQ(model.value(DatabaseListModel::kInterBaseFolder), "C:\\own\\isc4.gdb");
  model.setCurrent(1);
  EXPECT_EQ(model.value(DatabaseListModel::kInterBaseFolder), "C:\\Firebird\\");
  EXPECT_TRUE(model.isDefault());
  EXPECT_TRUE(prompter.shown().empty());

  DatabaseListModel missing(prompter, fs, profile, "C:\\none.ini");
  missing.load();
  EXPECT_EQ(missing.rowCount(), 0);
  EXPECT_EQ(missing.current(), -1);
  EXPECT_EQ(prompter.shown(),
            std::vector<std::string>{"error: Не найден файл с списком баз данных"});
}

TEST_F(DatabaseListModelTest, EditsKeepOneDefaultAndCopyDropsTheMark) {
  writeList("a|p1|Да\r\nb|p2|Нет\r\n");
  model.load();
  model.setCurrent(1);
  model.setDefault(true);
  EXPECT_EQ(model.current(), 1);
  EXPECT_FALSE(model.rows()[0].isDefault());
  model.copy();
  EXPECT_EQ(model.current(), 2);
  EXPECT_EQ(model.value(DatabaseListModel::kPathDB), "p2");
  EXPECT_FALSE(model.isDefault());
  model.setValue(DatabaseListModel::kNameDB, "копия");
  model.setValue(DatabaseListModel::kHelpDir, std::string(2000, 'h'));
  model.setValue(DatabaseListModel::kMetaDataSys, std::string(2000, 's'));
  EXPECT_EQ(model.value(DatabaseListModel::kHelpDir).size(), 1024u);
  EXPECT_EQ(model.value(DatabaseListModel::kMetaDataSys).size(), 255u);

  prompter.queueAnswer(Answer::No);
  EXPECT_FALSE(model.remove());
  EXPECT_EQ(model.rowCount(), 3);
  prompter.queueAnswer(Answer::Yes);
  EXPECT_TRUE(model.remove());
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.current(), 1);
  EXPECT_EQ(prompter.titles(), (std::vector<std::string>{"Удаление", "Удаление"}));

  model.appendRow();  // an empty row is not saved
  ASSERT_TRUE(model.save());
  EXPECT_EQ(listFile(), "a|p1|Нет||||||||||\r\nb|p2|Да||||||||||\r\n");
}

TEST_F(DatabaseListModelTest, SavingWithoutAFileAsksToCreateIt) {
  model.load();
  prompter.clearShown();
  model.appendRow();
  model.setValue(DatabaseListModel::kNameDB, "Новая");
  model.setValue(DatabaseListModel::kDefaultDB, "Да");
  prompter.queueAnswer(Answer::No);
  EXPECT_FALSE(model.save());
  EXPECT_FALSE(fs.exists(path));
  EXPECT_EQ(prompter.shown(),
            std::vector<std::string>{"yesno: Файла со списком путей не найдено!\rСоздать новый ?"});
  EXPECT_EQ(prompter.titles(), std::vector<std::string>{"Внимание"});
  prompter.queueAnswer(Answer::Yes);
  EXPECT_TRUE(model.save());
  EXPECT_EQ(listFile(), "Новая||Да||||||||||\r\n");
  EXPECT_EQ(model.current(), 0);
}
