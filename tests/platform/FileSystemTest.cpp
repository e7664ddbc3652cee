#include <gtest/gtest.h>

#include <fstream>

#include "platform/LocalFileSystem.h"
#include "platform/TempDriveFileSystem.h"
#include "platform/TempFolder.h"

using namespace klonar;
using namespace klonar::platform;

TEST(LocalFileSystem, MapsDrivesAndSeparators) {
  MachineProfile profile;
  profile.setDrive('C', "/sandbox/c");
  profile.setDrive('d', "/data/d");
  LocalFileSystem fs(profile);
  struct Case {
    const char* path;
    const char* native;
  } cases[] = {
      {"C:\\Program Files\\App\\a.txt", "/sandbox/c/Program Files/App/a.txt"},
      {"c:/x", "/sandbox/c/x"},
      {"C:", "/sandbox/c"},
      {"C:\\", "/sandbox/c"},
      {"D:\\db.gdb", "/data/d/db.gdb"},
      {"/opt/app\\bin", "/opt/app/bin"},
      {"Installs\\Setup\\a", "Installs/Setup/a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(fs.native(c.path).string(), c.native);
  }
}

TEST(MachineProfile, ReadsDrivesFoldersAndRegistrySections) {
  TempFolder dir;
  std::ofstream(dir / "machine.ini")
      << "[Drives]\r\nC=/tmp/cdrive\r\n[Folders]\r\nWindows=C:\\Windows\r\n"
         "[HKEY_LOCAL_MACHINE\\Software\\Borland\\Interbase\\CurrentVersion]\r\n"
         "RootDirectory=C:\\Program Files\\Firebird\\\r\n";
  MachineProfile p(dir / "machine.ini");
  EXPECT_EQ(p.driveFolder('c').string(), "/tmp/cdrive");
  EXPECT_EQ(p.folder("Windows"), "C:\\Windows");
  EXPECT_EQ(p.folder("System", "dflt"), "dflt");
  EXPECT_EQ(p.registryValue("HKEY_LOCAL_MACHINE\\Software\\Borland\\Interbase\\CurrentVersion",
                            "RootDirectory"),
            "C:\\Program Files\\Firebird\\");
  EXPECT_EQ(p.driveFolder('Q').string(), "/mnt/q");
}

TEST(TempDriveFileSystem, KeepsDriveCInsideItsSandbox) {
  std::filesystem::path root;
  {
    TempDriveFileSystem fs;
    root = fs.root();
    ASSERT_TRUE(fs.createDirectories("C:\\App\\Bin"));
    ASSERT_TRUE(fs.writeFile("C:\\App\\Bin\\a.txt", "data"));
    EXPECT_TRUE(std::filesystem::exists(root / "App" / "Bin" / "a.txt"));
    EXPECT_EQ(fs.readFile("C:\\App\\Bin\\a.txt").value(), "data");
    EXPECT_TRUE(fs.move("C:\\App\\Bin\\a.txt", "C:\\App\\b.txt"));
    EXPECT_FALSE(fs.exists("C:\\App\\Bin\\a.txt"));
    std::string why;
    EXPECT_FALSE(fs.removeFile("C:\\App\\missing.txt", &why));
    EXPECT_FALSE(why.empty());
    auto entries = fs.list("C:\\App");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Bin");
    EXPECT_TRUE(entries[0].isDirectory);
  }
  EXPECT_FALSE(std::filesystem::exists(root));
}

// A private file is readable by its owner only, whether it is new or existed with wider
// rights, and its contents are replaced.
TEST(FileSystem, WritesPrivateFilesForTheOwnerOnly) {
  TempDriveFileSystem fs;
  namespace sfs = std::filesystem;
  ASSERT_TRUE(fs.writePrivateFile("C:\\new.psw", "first"));
  EXPECT_EQ(sfs::status(fs.root() / "new.psw").permissions() & sfs::perms::all,
            sfs::perms::owner_read | sfs::perms::owner_write);
  ASSERT_TRUE(fs.writeFile("C:\\old.psw", "a much longer old content"));
  sfs::permissions(fs.root() / "old.psw", sfs::perms::all);
  ASSERT_TRUE(fs.writePrivateFile("C:\\old.psw", "new"));
  EXPECT_EQ(sfs::status(fs.root() / "old.psw").permissions() & sfs::perms::all,
            sfs::perms::owner_read | sfs::perms::owner_write);
  EXPECT_EQ(fs.readFile("C:\\old.psw").value(), "new");
  std::string why;
  EXPECT_FALSE(fs.writePrivateFile("C:\\missing\\x.psw", "x", &why));
  EXPECT_EQ(why, "No such file or directory");
}
