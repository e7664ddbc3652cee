#include <gtest/gtest.h>

#include <fstream>

#include "base/Text.h"
#include "setup/SetupSandbox.h"

using namespace klonar;
using namespace klonar::setup;
using namespace klonar::setup::test;

namespace {

const std::vector<std::string> kDirectories = {"[General Information]",
                                               "DefaultCatalogName=Uchet",
                                               "[Dialogs]",
                                               "DialogsID=6",
                                               "[DirectoryInst]",
                                               "ValueName={INSTALLDIR}",
                                               "LabelNameDir=Программа",
                                               "DirectoryName={INSTALLDIR}",
                                               "IsFile=N",
                                               "ValueName={DATA}",
                                               "LabelNameDir=Данные",
                                               "DirectoryName={INSTALLDIR}\\Data",
                                               "IsFile=N",
                                               "ValueName={DB}",
                                               "LabelNameDir=База",
                                               "DirectoryName={INTERBASEDIR}examples\\e.gdb",
                                               "Ext=gdb",
                                               "IsFile=Y",
                                               "ValueName={UDF}",
                                               "LabelNameDir=Функции",
                                               "DirectoryName={INTERBASEDIR}\\UDF",
                                               "IsFile=N"};

std::string realPath(SetupEngine& e, db::DataSet EngineTables::*table, const std::string& name) {
  db::DataSet& t = e.tables().*table;
  EXPECT_TRUE(t.locate("ValueName", db::Value::text(name))) << name;
  return fieldText(t, "RealPath");
}

// What the user does on the directory page: types a path into an entry and confirms it.
void edit(SetupEngine& e, const std::string& name, const std::string& path) {
  db::DataSet& grid = e.tables().mtDirInst;
  ASSERT_TRUE(grid.locate("ValueName", db::Value::text(name)));
  grid.edit();
  grid.field("RealPath").setText(path);
  e.confirmDirectoryEdit();
}

}  // namespace

TEST(DirectoryPage, EnteringItSetsEveryPathToItsDefault) {
  SetupSandbox box;
  box.script(kDirectories);
  SetupEngine& e = box.load();
  EXPECT_EQ(e.expand("{INSTALLDIR}\\a"), "{INSTALLDIR}\\a");  // defaults not filled yet
  e.recomputeDirectories();
  EXPECT_EQ(realPath(e, &EngineTables::mtDirInst, "{DATA}"), "");
  EXPECT_EQ(e.showDirectoryPage(), PageResult::Next);
  EXPECT_TRUE(box.prompter.shown().empty());
  EXPECT_EQ(e.folders().defaultInstall, "c:\\Uchet");
  EXPECT_EQ(e.folders().databaseServer, "C:\\Firebird\\");
  EXPECT_EQ(e.folders().programs, "C:\\Menu\\Programs");
  EXPECT_EQ(e.folders().startup, "C:\\Menu\\Startup");
  EXPECT_EQ(e.folders().desktop, "C:\\Menu\\Desktop");
  EXPECT_EQ(e.folders().startMenu, "C:\\Menu");
  EXPECT_EQ(e.folders().windows, "C:\\Windows");
  EXPECT_EQ(e.folders().system, "C:\\Windows\\System32");
  for (auto table : {&EngineTables::mtDirInst, &EngineTables::mtDefDirInst}) {
    EXPECT_EQ(realPath(e, table, "{INSTALLDIR}"), "c:\\Uchet");
    EXPECT_EQ(realPath(e, table, "{DATA}"), "c:\\Uchet\\Data");
    EXPECT_EQ(realPath(e, table, "{DB}"), "C:\\Firebird\\examples\\e.gdb");
    EXPECT_EQ(realPath(e, table, "{UDF}"), "C:\\Firebird\\UDF");  // one "\\" between them
  }
  EXPECT_EQ(e.expand("{DATA}\\x.db"), "c:\\Uchet\\Data\\x.db");
  EXPECT_EQ(e.expand("{installdir}\\x"), "{installdir}\\x");  // other letter case
}

// A derived entry ({DATA} = {INSTALLDIR}\Data) that the user did not set follows its base in
// the grid, in the targets and in the ini text alike; one the user set keeps its path.
TEST(DirectoryPage, ADerivedEntryFollowsItsBaseEverywhereUnlessTheUserSetIt) {
  SetupSandbox box;
  box.script(kDirectories);
  SetupEngine& e = box.load();
  auto paths = [&](const std::string& name) {
    return std::vector<std::string>{realPath(e, &EngineTables::mtDirInst, name), e.expand(name),
                                    e.expandGridDirectoryTags(" ", name, name)};
  };
  using Paths = std::vector<std::string>;
  box.forms.queue([&](SetupEngine& e) {
    edit(e, "{INSTALLDIR}", "D:\\Prog");
    EXPECT_EQ(fieldText(e.tables().mtDirInst, "ValueName"), "{INSTALLDIR}");  // stays current
    EXPECT_EQ(paths("{DATA}"), Paths(3, "D:\\Prog\\Data"));
    EXPECT_EQ(paths("{DB}"), Paths(3, "C:\\Firebird\\examples\\e.gdb"));
    edit(e, "{DATA}", "E:\\Data");
    edit(e, "{INSTALLDIR}", "D:\\Other");
    EXPECT_EQ(paths("{INSTALLDIR}"), Paths(3, "D:\\Other"));
    EXPECT_EQ(paths("{DATA}"), Paths(3, "E:\\Data"));
    return PageResult::Next;
  });
  EXPECT_EQ(e.showDirectoryPage(), PageResult::Next);

  // Entering the page again shows the defaults; a path typed and not confirmed before
  // "Далее >" is taken as confirmed.
  box.forms.queue([](SetupEngine& e) {
    EXPECT_EQ(realPath(e, &EngineTables::mtDirInst, "{DATA}"), "c:\\Uchet\\Data");
    db::DataSet& grid = e.tables().mtDirInst;
    EXPECT_TRUE(grid.locate("ValueName", db::Value::text("{INSTALLDIR}")));
    grid.edit();
    grid.field("RealPath").setText("D:\\Typed");
    return PageResult::Next;
  });
  EXPECT_EQ(e.showDirectoryPage(), PageResult::Next);
  EXPECT_EQ(paths("{DATA}"), Paths(3, "D:\\Typed\\Data"));
  EXPECT_EQ(e.expand("{DB}"), "C:\\Firebird\\examples\\e.gdb");
}

TEST(DirectoryPage, AnEntryWithAnEmptyPathLeavesALoneTagAndVanishesInsideText) {
  SetupSandbox box;
  box.script(kDirectories);
  SetupEngine& e = box.load();
  box.forms.queue([](SetupEngine& e) {
    edit(e, "{DATA}", "");
    return PageResult::Next;
  });
  e.showDirectoryPage();
  EXPECT_EQ(e.expand("{DATA}"), "{DATA}");
  EXPECT_EQ(e.expand("{DATA}x.db"), "x.db");
}

TEST(SystemPaths, DatabaseServerNotRegistered) {
  struct Case {
    const char* what;
    bool installer;
    framework::Answer answer;
    std::vector<std::string> shown;
    std::string interBaseDir, programs, systemDir;
  } cases[] = {
      {"no installer, Yes ends the preparation",
       false,
       framework::Answer::Yes,
       {"error: InterBase Server не найден.\rНажмите Ok для установки Interbase.",
        "yesno: Не могу найти InterBase! Завершить установку?"},
       "",
       "",
       ""},
      {"no installer, No tries the key again",
       false,
       framework::Answer::No,
       {"error: InterBase Server не найден.\rНажмите Ok для установки Interbase.",
        "yesno: Не могу найти InterBase! Завершить установку?"},
       "",
       "C:\\Menu\\Programs",
       "C:\\Windows\\System32"},
      {"the installer runs and registers the server",
       true,
       framework::Answer::Yes,
       {"error: InterBase Server не найден.\rНажмите Ok для установки Interbase."},
       "C:\\IB6\\",
       "C:\\Menu\\Programs",
       "C:\\Windows\\System32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupSandbox box;
    platform::LinuxDefaults d;
    d.keys[platform::kShellFoldersKey].set("Programs", "C:\\Menu\\Programs");
    d.systemFolder = "C:\\Windows\\System32";
    box.setRegistry(d);
    if (c.installer) {
      // "..\ib6\Setup.exe" below the working folder C:\Setup: writes the server's key.
      box.write("C:\\ib6\\Setup.exe",
                "#!/bin/sh\nprintf '[HKEY_LOCAL_MACHINE\\\\Software\\\\Borland\\\\Interbase\\\\"
                "CurrentVersion]\\r\\nRootDirectory=C:\\\\IB6\\\\\\r\\n' >> '" +
                    box.fs.native(SetupSandbox::kProfile).string() + "'\nexit 3\n");
      std::filesystem::permissions(box.fs.native("C:\\ib6\\Setup.exe"),
                                   std::filesystem::perms::owner_all);
    }
    box.prompter.setDefaultAnswer(c.answer);
    box.script(kDirectories);
    SetupEngine& e = box.load();
    e.findSystemFolders();
    EXPECT_EQ(box.prompter.shown(), c.shown);
    if (c.shown.size() > 1) {
      EXPECT_EQ(box.prompter.titles()[1], "Ошибка");
    }
    EXPECT_EQ(e.folders().databaseServer, c.interBaseDir);
    EXPECT_EQ(e.folders().programs, c.programs);
    EXPECT_EQ(e.folders().system, c.systemDir);
  }
}

TEST(SystemPaths, MissingShellFoldersKeepTheirValues) {
  SetupSandbox box;
  platform::LinuxDefaults d;
  d.keys[platform::kInterBaseKey].set("RootDirectory", "C:\\FB\\");
  box.setRegistry(d, "[Folders]\r\nSystem=C:\\Sys\r\n");
  box.script(kDirectories);
  SetupEngine& e = box.load();
  SetupEngine::Folders earlier;
  earlier.programs = "earlier";
  e.setFolders(earlier);
  e.findSystemFolders();
  EXPECT_EQ(box.prompter.shown(),
            std::vector<std::string>{"error: Не могу найти меню программ Windows."});
  EXPECT_EQ(e.folders().programs, "earlier");
  EXPECT_EQ(e.folders().databaseServer, "C:\\FB\\");
  EXPECT_EQ(e.folders().system, "C:\\Sys");
  EXPECT_EQ(e.folders().windows, "");
}
