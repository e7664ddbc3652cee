#include <gtest/gtest.h>

#include <fstream>

#include "platform/MachineRegistry.h"
#include "platform/SystemPath.h"
#include "platform/TempFolder.h"

using namespace klonar::platform;

namespace {

MachineProfile profileOf(const TempFolder& dir, const std::string& ini) {
  std::ofstream(dir / "machine.ini") << ini;
  return MachineProfile(dir / "machine.ini");
}

LinuxDefaults someDefaults() {
  LinuxDefaults d;
  d.keys[kInterBaseKey].set("RootDirectory", "/opt/firebird/");
  d.keys[kShellFoldersKey].set("Programs", "C:\\.local\\share\\applications");
  d.keys[kShellFoldersKey].set("Desktop", "C:\\Desktop");
  d.windowsFolder = "C:\\Windows";
  d.systemFolder = "C:\\Windows\\System32";
  return d;
}

}  // namespace

TEST(MachineRegistry, ProfileSectionsAreKeysAndDefaultsFillTheRest) {
  TempFolder dir;
  MachineRegistry reg(
      profileOf(dir,
                "[hkey_current_user\\software\\microsoft\\windows\\currentversion\\explorer\\"
                "shell folders]\r\nPrograms=C:\\Menu\\Programs\r\nDesktop=\r\n"
                "[Folders]\r\nSystem=C:\\Sys\r\n"),
      someDefaults());
  auto shell = reg.openKey(kShellFoldersKey);
  ASSERT_TRUE(shell);
  EXPECT_EQ(shell->value("programs"), "C:\\Menu\\Programs");
  EXPECT_EQ(shell->value("Desktop"), "");  // given empty: stays empty
  EXPECT_EQ(shell->value("Startup"), "");  // neither in the profile nor in the defaults
  auto ib = reg.openKey(kInterBaseKey);
  ASSERT_TRUE(ib);
  EXPECT_EQ(ib->value("RootDirectory"), "/opt/firebird/");
  EXPECT_FALSE(reg.openKey("HKEY_LOCAL_MACHINE\\Software\\Nothing"));
  EXPECT_EQ(reg.windowsFolder(), "C:\\Windows");
  EXPECT_EQ(reg.systemFolder(), "C:\\Sys");
}

TEST(MachineRegistry, AKeyWithoutDefaultsOpensOnlyFromTheProfile) {
  TempFolder dir;
  LinuxDefaults none;
  MachineRegistry empty(profileOf(dir, ""), none);
  EXPECT_FALSE(empty.openKey(kInterBaseKey));
  MachineRegistry given(
      profileOf(dir, std::string("[") + kInterBaseKey + "]\r\nRootDirectory=D:\\IB\\\r\n"), none);
  EXPECT_EQ(given.openKey(kInterBaseKey)->value("RootDirectory"), "D:\\IB\\");
}

TEST(LinuxDefaults, XdgFoldersOnDriveCAndTheDesktopOfUserDirs) {
  TempFolder dir;
  MachineProfile profile;
  profile.setDrive('C', dir.path());
  std::filesystem::create_directories(dir / ".config");
  auto d = LinuxDefaults::detect(profile);
  const RegistryKey& shell = d.keys[kShellFoldersKey];
  EXPECT_EQ(shell.value("Programs"), "C:\\.local\\share\\applications");
  EXPECT_EQ(shell.value("Start Menu"), "C:\\.local\\share\\applications");
  EXPECT_EQ(shell.value("Startup"), "C:\\.config\\autostart");
  EXPECT_EQ(shell.value("Desktop"), "C:\\Desktop");
  std::ofstream(dir / ".config" / "user-dirs.dirs")
      << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"\n";
  EXPECT_EQ(LinuxDefaults::detect(profile).keys[kShellFoldersKey].value("Desktop"),
            "C:\\Рабочий стол");
  // This machine has Firebird installed (the tests need it): the server's key is there, its
  // folder on drive C:, never the native folder of the installed server.
  auto root = LinuxDefaults::findFirebirdRoot();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->back(), '/');
  EXPECT_EQ(d.keys[kInterBaseKey].value("RootDirectory"), "C:\\.local\\share\\firebird\\");
}

TEST(SystemPath, NativePathsBelowADriveTakeItsLetter) {
  MachineProfile profile;
  profile.setDrive('C', "/sandbox/c");
  profile.setDrive('D', "/sandbox/c/d");
  struct Case {
    const char* native;
    const char* system;
  } cases[] = {
      {"/sandbox/c/Prog/a.exe", "C:\\Prog\\a.exe"},
      {"/sandbox/c", "C:\\"},
      {"/sandbox/c/d/x", "D:\\x"},
      {"/sandbox/cc/x", "/sandbox/cc/x"},
      {"/usr/lib", "/usr/lib"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.native);
    EXPECT_EQ(toSystemPath(profile, c.native), c.system);
  }
}

TEST(SystemPath, AShownPathIsWrittenOneWay) {
  struct Case {
    const char* path;
    const char* shown;
  } cases[] = {
      {"/home/u/demo-work\\Installs\\Install\\", "/home/u/demo-work/Installs/Install/"},
      {"C:\\Uchet/Data\\a.db", "C:\\Uchet\\Data\\a.db"},
      {"\\Uchet/x", "\\Uchet\\x"},
      {"Files/{INSTALLDIR}\\x", "Files\\{INSTALLDIR}\\x"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(shownPath(c.path), c.shown);
  }
}
