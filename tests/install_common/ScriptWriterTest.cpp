#include <gtest/gtest.h>

#include "base/Error.h"
#include "base/Text.h"
#include "install_common/ScriptWriter.h"
#include "platform/TempDriveFileSystem.h"
#include "support/ScriptFixtures.h"
#include "support/TestPaths.h"

using namespace klonar;
using namespace klonar::install;

namespace {

using Lines = std::vector<std::string>;

// Every section in the builder's order, with the records given.
ScriptWriter writeAll(const ScriptGeneralInfo& info, bool withRecords) {
  ScriptWriter w;
  w.writeHeader();
  w.writeGeneralInformation(info);
  w.beginDirectories();
  if (withRecords) {
    w.addDirectory({"{INSTALLDIR}", "Папка программы", "{INSTALLDIR}", "", "N"});
    w.addDirectory({"{DB}", "База данных", "{INTERBASEDIR}\\demo.gdb", "gdb", "Y"});
  }
  w.beginModules();
  if (withRecords) {
    w.addModule("Moduls\\gds32.dll");
    w.addModule("Moduls\\msvcrt.dll");
  }
  w.beginFiles();
  if (withRecords) {
    w.addFile({"Files\\{INSTALLDIR}\\prog.exe", "{INSTALLDIR}\\", 1, "Y"});
    w.addFile({"Files\\Help", "", 2, ""});
  }
  w.beginGroups();
  if (withRecords) w.addGroup(1, "Программа", "Y", "N");
  w.beginDialogs();
  if (withRecords) {
    w.addDialog(1);
    w.addDialog(6);
  }
  w.beginMenuFolders();
  if (withRecords) w.addMenuFolder({1, "{Demo menu}", "{Program menu}\\Демо"});
  w.beginShortcuts();
  if (withRecords) w.addShortcut({1, "{Demo menu}\\Демо", "{INSTALLDIR}\\prog.exe"});
  w.beginIniFiles();
  if (withRecords) {
    w.addIniFile({1, "{INSTALLDIR}\\prog.ini", "{INSTALLDIR}\\prog.ini"});
    w.addIniFile({2, "{DB}.ini", "{DB}.ini"});
  }
  return w;
}

}  // namespace

TEST(ScriptWriter, AProjectWithoutRowsGivesTheHeadersAndTheirBlankLines) {
  ScriptWriter w = writeAll({}, false);
  EXPECT_EQ(w.lines(), test::scriptFixture("empty_project.isr"));
}

TEST(ScriptWriter, RecordsFollowTheBlankLinePatternOfTheirSections) {
  ScriptWriter w = writeAll({.AppName = "Демо"}, true);
  EXPECT_EQ(w.lines(), test::scriptFixture("writer_sections.isr"));
}

TEST(ScriptWriter, SavesWindows1251LinesEachEndedByCrLfOverAnEarlierFile) {
  platform::TempDriveFileSystem fs;
  ASSERT_TRUE(fs.writeFile("C:\\setup.isr", std::string(10000, 'x')));
  ScriptWriter w;
  w.addComment("Скрипт");
  w.addBlank();
  w.addLine("[Groups]");
  w.addEntry("GrouName", "a;b [c] = d ");  // values are written as they stand
  w.save(fs, "C:\\setup.isr");
  EXPECT_EQ(fs.readFile("C:\\setup.isr").value(),
            "; \xD1\xEA\xF0\xE8\xEF\xF2\r\n\r\n[Groups]\r\nGrouName=a;b [c] = d \r\n");
  EXPECT_EQ(w.text(), fs.readFile("C:\\setup.isr").value());

  try {
    w.save(fs, "C:\\missing\\folder\\setup.isr");
    FAIL() << "saved into a missing folder";
  } catch (const Error& e) {
    EXPECT_EQ(e.text(), "FileError: Cannot create file C:\\missing\\folder\\setup.isr.");
  }
}
