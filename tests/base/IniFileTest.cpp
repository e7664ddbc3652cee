#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/IniFile.h"

using namespace klonar;

TEST(IniFile, ReadsWindows1251SectionsIgnoringCase) {
  IniFile ini;
  ini.parse(
      "[PasswordForm]\r\nUserName = \xC8\xE2\xE0\xED\r\n\r\n; note\r\nbroken line\r\n"
      "[Other]\nFlag=Y\nNo=N\n");
  EXPECT_EQ(ini.readString("passwordform", "USERNAME"), "Иван");
  EXPECT_EQ(ini.readString("PasswordForm", "Password", "none"), "none");
  EXPECT_TRUE(ini.readFlag("Other", "Flag", false));
  EXPECT_FALSE(ini.readFlag("Other", "No", true));
  EXPECT_TRUE(ini.readFlag("Other", "Missing", true));
  EXPECT_EQ(ini.keys("PasswordForm"), std::vector<std::string>{"UserName"});
}

TEST(IniFile, WritesCrLfWindows1251AndKeepsOrder) {
  IniFile ini;
  ini.writeString("S", "B", "Да");
  ini.writeString("S", "A", "1");
  ini.writeString("T", "X", "y");
  ini.writeString("s", "b", "Нет");
  EXPECT_EQ(ini.serialize(), "[S]\r\nB=\xCD\xE5\xF2\r\nA=1\r\n\r\n[T]\r\nX=y\r\n");
}

TEST(IniFile, MissingFileReadsEmptyAndSaveWritesIt) {
  auto dir = std::filesystem::temp_directory_path() / "klonar-ini-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  IniFile ini(dir / "none.ini");
  EXPECT_TRUE(ini.sections().empty());
  ini.writeInt("Sec", "N", 5);
  ini.save();
  IniFile back(dir / "none.ini");
  EXPECT_EQ(back.readInt("Sec", "N", 0), 5);
  std::filesystem::remove_all(dir);
}
