#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/LocalFileSystem.h"
#include "platform/PartialFileGuard.h"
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
      {"C:\\Installs\\", "/sandbox/c/Installs/"},
      // ".." stops at the drive's root; a path rooted without a drive is on the drive of
      // the working folder (the test's folder is on none, so C:).
      {"C:\\..\\..\\outside\\dbdir", "/sandbox/c/outside/dbdir"},
      {"c:\\a\\..\\..\\b", "/sandbox/c/b"},
      {"\\Name\\Name.lnk", "/sandbox/c/Name/Name.lnk"},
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

TEST(LocalFileSystem, OnlyMappedDrivesHoldPaths) {
  MachineProfile profile;
  profile.setDrive('C', "/sandbox/c");
  profile.setDrive('D', "/data/d");
  LocalFileSystem fs(profile);
  struct Case {
    const char* path;
    std::optional<std::string> onDrive;
  } cases[] = {
      {"C:", "C:\\"},
      {"c:\\..\\x\\", "C:\\x"},
      {"d:/a/../b", "D:\\b"},
      {"\\Name", "C:\\Name"},
      {"/sandbox/c/Prog/../x", "C:\\x"},
      {"/data/d", "D:\\"},
      {"Q:\\x", std::nullopt},  // no [Drives] entry
      {"/sandbox/cc/x", std::nullopt},
      {"/sandbox/c/../outside", std::nullopt},
      {"relative\\x", std::nullopt},  // the test's working folder is on no drive
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(fs.onMappedDrive(c.path), c.onDrive);
  }
}

// A replaced file is the old one or the whole new one; its permissions stay; nothing of a
// failed write is left behind, and a partial file left by an earlier run is overwritten.
TEST(FileSystem, ReplacesFilesWhole) {
  TempDriveFileSystem fs;
  namespace sfs = std::filesystem;
  ASSERT_TRUE(fs.writeFile("C:\\a.ini", "old"));
  ::chmod(fs.native("C:\\a.ini").c_str(), 0640);
  ASSERT_TRUE(fs.writeFile("C:\\.a.ini.klonar-part", "left by a killed run"));
  ASSERT_TRUE(fs.replaceFile("C:\\a.ini", "new content"));
  EXPECT_EQ(fs.readFile("C:\\a.ini").value(), "new content");
  EXPECT_EQ(sfs::status(fs.native("C:\\a.ini")).permissions() & sfs::perms::all,
            sfs::perms::owner_read | sfs::perms::owner_write | sfs::perms::group_read);
  ASSERT_TRUE(fs.replaceFile("C:\\run.desktop", "[Desktop Entry]\n", nullptr, true));
  EXPECT_NE(sfs::status(fs.native("C:\\run.desktop")).permissions() & sfs::perms::owner_exec,
            sfs::perms::none);

  std::string why;
  EXPECT_FALSE(fs.replaceFile("C:\\missing\\x.ini", "x", &why));
  EXPECT_EQ(why, "No such file or directory");
  ASSERT_TRUE(fs.createDirectories("C:\\folder"));
  EXPECT_FALSE(fs.replaceFile("C:\\folder", "x", &why));
  EXPECT_EQ(why, "Is a directory");
  std::vector<std::string> names;
  for (const DirEntry& e : fs.list("C:\\"))
    names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"a.ini", "folder", "run.desktop"}));
}

TEST(FileSystem, TheVolumeOfAPathThatDoesNotExistYetIsItsParents) {
  TempDriveFileSystem fs;
  ASSERT_TRUE(fs.writeFile("C:\\a", "x"));
  std::optional<VolumeSpace> file = fs.volume("C:\\a");
  std::optional<VolumeSpace> later = fs.volume("C:\\not\\yet\\there");
  ASSERT_TRUE(file && later);
  EXPECT_EQ(file->device, later->device);
  EXPECT_GT(file->available, 0u);
  EXPECT_GT(file->blockSize, 0u);
  std::optional<VolumeSpace> proc = fs.volume("/proc/self/status");
  ASSERT_TRUE(proc);
  EXPECT_NE(proc->device, file->device);
}

// SIGTERM while a file is being written under its partial name: the handler removes it and
// the process still ends by that signal.
TEST(PartialFileGuard, ASignalRemovesTheFileBeingWritten) {
  TempFolder dir;
  std::filesystem::path partial = dir / ".prog.exe.klonar-part";
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PartialFileGuard::removeOnSignals();
    std::ofstream(partial) << "half";
    PartialFileGuard mark(partial);
    ::raise(SIGTERM);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_FALSE(std::filesystem::exists(partial));
}
