#include <gtest/gtest.h>

#include "base/Error.h"
#include "base/Text.h"
#include "install_common/ScriptReader.h"
#include "install_common/ScriptWriter.h"
#include "platform/TempDriveFileSystem.h"

using namespace klonar;
using namespace klonar::install;

namespace {

InstallScript read(const std::string& utf8) {
  return ScriptReader::parse(text::toCp1251(utf8));
}

std::string errorOf(const std::string& utf8) {
  try {
    read(utf8);
  } catch (const Error& e) {
    return e.text();
  }
  return "no error";
}

}  // namespace

TEST(ScriptReader, ReadsWhatTheWriterWrites) {
  ScriptWriter w;
  w.writeHeader();
  w.writeGeneralInformation({.AppName = "Демо",
                             .AppVersion = "1.0",
                             .DefaultCatalogName = "Demo",
                             .SupportEMail = "a=b@c"});
  w.beginDirectories();
  w.addDirectory({"{INSTALLDIR}", "Папка", "{INSTALLDIR}", "", "N"});
  w.beginModules();
  w.addModule("Moduls\\gds32.dll");
  w.beginFiles();
  w.addFile({"Files\\{INSTALLDIR}\\prog.exe", "{INSTALLDIR}\\", 1, "Y"});
  w.addFile({"Files\\Help", "", 2, ""});
  w.beginGroups();
  w.addGroup(1, "Программа", "Y", "N");
  w.addGroup(2, "Справка", "", "Y");
  w.beginDialogs();
  w.addDialog(1);
  w.addDialog(9);
  w.beginMenuFolders();
  w.addMenuFolder({1, "{Demo menu}", "{Program menu}\\Демо"});
  w.beginShortcuts();
  w.addShortcut({1, "{Demo menu}\\Демо", "{INSTALLDIR}\\prog.exe"});
  w.beginIniFiles();
  w.addIniFile({1, "{INSTALLDIR}\\prog.ini", "{INSTALLDIR}\\prog.ini"});

  platform::TempDriveFileSystem fs;
  w.save(fs, "C:\\demo.isr");
  InstallScript s = ScriptReader::load(fs, "C:\\demo.isr");
  EXPECT_EQ(s.general.AppName, "Демо");
  EXPECT_EQ(s.general.AppVersion, "1.0");
  EXPECT_EQ(s.general.DefaultCatalogName, "Demo");
  EXPECT_EQ(s.general.SupportEMail, "a=b@c");  // only the first "=" splits
  ASSERT_EQ(s.directories.records.size(), 1u);
  EXPECT_EQ(s.directories.records[0].LabelNameDir, "Папка");
  EXPECT_EQ(s.directories.records[0].IsFile, "N");
  ASSERT_EQ(s.modules.records.size(), 1u);
  EXPECT_EQ(s.modules.records[0].Source, "Moduls\\gds32.dll");
  ASSERT_EQ(s.files.records.size(), 2u);  // no blank line between them: Source opens each
  EXPECT_EQ(s.files.records[0].DestDir, "{INSTALLDIR}\\");
  EXPECT_EQ(s.files.records[0].TypeFile, "Y");
  EXPECT_EQ(s.files.records[1].Source, "Files\\Help");
  EXPECT_EQ(s.files.records[1].GroupID, 2);
  EXPECT_EQ(s.files.records[1].TypeFile, "");
  ASSERT_EQ(s.groups.records.size(), 2u);
  EXPECT_EQ(s.groups.records[0].GrouName, "Программа");
  EXPECT_TRUE(s.groups.records[0].TypecalSetup);
  EXPECT_FALSE(s.groups.records[0].MinimalSetup);
  EXPECT_FALSE(s.groups.records[1].TypecalSetup);
  EXPECT_TRUE(s.groups.records[1].MinimalSetup);
  EXPECT_EQ(s.dialogs.records, (std::vector<int>{1, 9}));
  ASSERT_EQ(s.foldersMenu.records.size(), 1u);
  EXPECT_EQ(s.foldersMenu.records[0].FolderName, "{Program menu}\\Демо");
  ASSERT_EQ(s.shortcuts.records.size(), 1u);
  EXPECT_EQ(s.shortcuts.records[0].ShutCutRunFile, "{INSTALLDIR}\\prog.exe");
  ASSERT_EQ(s.iniFiles.records.size(), 1u);
  EXPECT_EQ(s.iniFiles.records[0].ScriptFileName, "{INSTALLDIR}\\prog.ini");
  EXPECT_TRUE(s.generalPresent && s.iniFiles.present && s.dialogs.present);

  EXPECT_THROW(ScriptReader::load(fs, "C:\\missing.isr"), Error);
}

TEST(ScriptReader, CommentsBlanksAndHeaders) {
  InstallScript s = read(
      "AppName=before any header\n"
      "  [General Information]  \r\n"
      " AppName \t=  Демо  ; the rest is a comment\r"
      "AppVersion=2;0\n"
      "   \t \n"
      "; a whole comment line\n"
      "Unknown=x\n"
      "no equals sign\n"
      "[groups]\n"  // other letter case: not a header, its lines are skipped
      "GroupID=7\n"
      "[Other]\n"
      "GroupID=8\n");
  EXPECT_EQ(s.general.AppName, "Демо");
  EXPECT_EQ(s.general.AppVersion, "2");  // everything from ";" on is lost
  EXPECT_FALSE(s.groups.present);
  EXPECT_TRUE(s.groups.records.empty());
  EXPECT_FALSE(s.files.present);
}

TEST(ScriptReader, ASectionMetAgainReplacesItsEarlierOccurrence) {
  InstallScript s = read(
      "[General Information]\nAppName=first\nAppVersion=1\n"
      "[Files]\nSource=a\nTypeFile=Y\n"
      "[General Information]\nAppName=second\nAppName=third\n"
      "[Files]\nSource=b\nTypeFile=N\nSource=c\n");
  EXPECT_EQ(s.general.AppName, "third");  // a repeated key overwrites
  EXPECT_EQ(s.general.AppVersion, "");    // all twelve were cleared at the second header
  ASSERT_EQ(s.files.records.size(), 2u);
  EXPECT_EQ(s.files.records[0].Source, "b");
  EXPECT_EQ(s.files.records[1].Source, "c");  // never closed, still kept
}

TEST(ScriptReader, RecordsOpenAtTheirFirstKeyAndCloseAtTheirLast) {
  InstallScript s = read(
      "[Groups]\n"
      "GroupID=1\nGrouName=Без флага минимальной\nTypecalSetup= Y \n"
      "GroupID=2\nGrouName=Вторая\nTypecalSetup=y\nMinimalSetup=Y\n"
      "[Files]\nSource=x\nDestDir=d\\\nGroupID= 2 \nTypeFile=Yes\n"
      "[DirectoryInst]\nValueName={A}\nIsFile=No\n");
  ASSERT_EQ(s.groups.records.size(), 2u);
  EXPECT_TRUE(s.groups.records[0].TypecalSetup);
  EXPECT_FALSE(s.groups.records[0].MinimalSetup);
  EXPECT_FALSE(s.groups.records[1].TypecalSetup);
  EXPECT_TRUE(s.groups.records[1].MinimalSetup);
  ASSERT_EQ(s.files.records.size(), 1u);
  EXPECT_EQ(s.files.records[0].GroupID, 2);
  EXPECT_EQ(s.files.records[0].TypeFile, "Y");  // the first character only
  EXPECT_EQ(s.directories.records[0].IsFile, "N");
}

TEST(ScriptReader, AValueWithBothBracketsEndsItsSection) {
  InstallScript s = read(
      "[Groups]\nGroupID=1\nGrouName=Группа [1]\nTypecalSetup=Y\nMinimalSetup=Y\n"
      "GroupID=2\nMinimalSetup=Y\n"
      "[Dialogs]\nDialogsID=6\n");
  ASSERT_EQ(s.groups.records.size(), 1u);
  EXPECT_EQ(s.groups.records[0].GrouName, "");
  EXPECT_FALSE(s.groups.records[0].TypecalSetup);  // the rest of the section was skipped
  EXPECT_EQ(s.dialogs.records, std::vector<int>{6});
}

TEST(ScriptReader, BadNumbersAndStrayFieldKeysAreErrors) {
  EXPECT_EQ(errorOf("[Dialogs]\nDialogsID=1\nDialogsID=six\n"),
            "ConvertError: 'six' is not a valid integer value.");
  EXPECT_EQ(errorOf("[Groups]\nGroupID=99999999999\n"),
            "ConvertError: '99999999999' is not a valid integer value.");
  EXPECT_EQ(errorOf("[FoldersMenu]\nFolderGroupID=\n"),
            "ConvertError: '' is not a valid integer value.");
  EXPECT_EQ(errorOf("[Files]\nDestDir={INSTALLDIR}\\\n"),
            "Error: Key DestDir of [Files] comes while no record is open.");
  // After its closing key a record takes no more fields.
  EXPECT_EQ(errorOf("[ShutCutsMenu]\nShutCutsGroupID=1\nShutCutRunFile=a\nShutCutName=b\n"),
            "Error: Key ShutCutName of [ShutCutsMenu] comes while no record is open.");
  EXPECT_EQ(errorOf("[IniFiles]\nGroupID=1\nScriptFileName=a\n"), "no error");
}
