#include <gtest/gtest.h>

#include "install_common/TagExpansions.h"

using namespace klonar::install;

namespace {

// The engine's data, as plain values a test fills in.
struct Data : TagData {
  std::string installDir = "c:\\Demo", interBase = "C:\\Program Files\\Firebird\\";
  std::string programs = "C:\\Menu\\Programs", startup = "C:\\Menu\\Startup",
              desktop = "C:\\Desktop", startMenu = "C:\\Menu";
  std::optional<std::vector<TagValue>> defaults, grid;
  std::vector<TagValue> menus;

  std::string defaultInstallDir() const override { return installDir; }
  std::string interBaseDir() const override { return interBase; }
  std::string programsFolder() const override { return programs; }
  std::string startupFolder() const override { return startup; }
  std::string desktopFolder() const override { return desktop; }
  std::string startMenuFolder() const override { return startMenu; }
  std::optional<std::vector<TagValue>> defaultDirectories() const override { return defaults; }
  std::optional<std::vector<TagValue>> gridDirectories() const override { return grid; }
  std::vector<TagValue> menuFolders() const override { return menus; }
};

}  // namespace

TEST(TagExpansions, BuiltInTagsGiveTheDefaultsOfDirectoryVariables) {
  Data d;
  TagExpansions x(d);
  EXPECT_EQ(x.expandBuiltInTags("{INSTALLDIR}\\Data"), "c:\\Demo\\Data");
  EXPECT_EQ(x.expandBuiltInTags("{INTERBASEDIR}bin\\gds32.dll"),
            "C:\\Program Files\\Firebird\\bin\\gds32.dll");
  EXPECT_EQ(x.expandBuiltInTags("{Installdir}"), "{Installdir}");
}

TEST(TagExpansions, DirectoryTagsOverTheDefaultsTable) {
  Data d;
  TagExpansions x(d);
  // Not filled yet: every text is its own fallback.
  EXPECT_EQ(x.expandDirectoryTags(" ", "{INSTALLDIR}\\bin\\", "{INSTALLDIR}\\bin\\"),
            "{INSTALLDIR}\\bin\\");

  d.defaults = std::vector<TagValue>{{"{LOGS}", "{INSTALLDIR}\\Logs"},
                                     {"{INSTALLDIR}", "D:\\Prog"},
                                     {"{DATA}", "{INSTALLDIR}\\Data"},
                                     {"{EMPTY}", ""}};
  struct Case {
    const char *skip, *text, *fallback, *result;
  } cases[] = {
      {" ", "{INSTALLDIR}\\bin\\", "{INSTALLDIR}\\bin\\", "D:\\Prog\\bin\\"},
      {" ", "{installdir}\\bin\\", "{installdir}\\bin\\", "{installdir}\\bin\\"},
      // A path holding the tag of a later variable is expanded once more by it...
      {" ", "{LOGS}\\a.log", "-", "D:\\Prog\\Logs\\a.log"},
      // ...one holding the tag of an earlier variable is not.
      {" ", "{DATA}\\x.db", "-", "{INSTALLDIR}\\Data\\x.db"},
      // A variable with an empty path vanishes inside a longer text...
      {" ", "{EMPTY}\\a.ini", "{EMPTY}\\a.ini", "\\a.ini"},
      // ...and gives way to the fallback when it is the whole text.
      {" ", "{EMPTY}", "{EMPTY}", "{EMPTY}"},
      // The skip name is neither expanded nor expands.
      {"{INSTALLDIR}", "{INSTALLDIR}\\sub", "C:\\old", "{INSTALLDIR}\\sub"},
      {"{DATA}", "{DATA}", "E:\\Data", "E:\\Data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(x.expandDirectoryTags(c.skip, c.text, c.fallback), c.result);
  }
}

TEST(TagExpansions, GridDirectoryTagsUseThePagesPaths) {
  Data d;
  d.defaults = std::vector<TagValue>{{"{INSTALLDIR}", "c:\\Demo"}};
  d.grid = std::vector<TagValue>{{"{INSTALLDIR}", "E:\\Chosen"}};
  TagExpansions x(d);
  EXPECT_EQ(x.expandGridDirectoryTags(" ", "Path={INSTALLDIR}\\db.gdb", "-"),
            "Path=E:\\Chosen\\db.gdb");
  EXPECT_EQ(x.expandDirectoryTags(" ", "Path={INSTALLDIR}\\db.gdb", "-"), "Path=c:\\Demo\\db.gdb");
}

TEST(TagExpansions, MenuFoldersAndShortcutPaths) {
  Data d;
  d.menus = {{"{Demo menu}", "C:\\Menu\\Programs\\Демо"}, {"{Tools}", "{Demo menu}\\Tools"}};
  TagExpansions x(d);
  EXPECT_EQ(x.expandProgramMenuTag("{Program menu}\\Демо"), "C:\\Menu\\Programs\\Демо");
  EXPECT_EQ(x.expandShortcutPath("{Demo menu}\\Демо"), "C:\\Menu\\Programs\\Демо\\Демо.lnk");
  EXPECT_EQ(x.expandShortcutPath("{SturtUp}\\Agent"), "C:\\Menu\\Startup\\Agent.lnk");
  EXPECT_EQ(x.expandShortcutPath("{Desktop}\\Demo"), "C:\\Desktop\\Demo.lnk");
  EXPECT_EQ(x.expandShortcutPath("{Start Menu}\\Demo"), "C:\\Menu\\Demo.lnk");
  // Menu folders apply in their order: a later one's tag left by an earlier one is expanded.
  d.menus = {{"{Tools}", "{Demo menu}\\Tools"}, {"{Demo menu}", "C:\\M"}};
  EXPECT_EQ(x.expandShortcutPath("{Tools}\\t"), "C:\\M\\Tools\\t.lnk");
}
