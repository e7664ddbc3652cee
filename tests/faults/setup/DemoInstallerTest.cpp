#include <gtest/gtest.h>

#include <fstream>

#include "SetupMachine.h"
#include "base/Text.h"
#include "designer/InstallerBuilder.h"
#include "designer/SetupProjects.h"
#include "framework/Events.h"
#include "framework/ScriptedPrompter.h"
#include "framework/TextLog.h"
#include "platform/LocalFileSystem.h"
#include "shell/MetadataSchema.h"
#include "support/TempDatabase.h"
#include "support/TestPaths.h"

using namespace klonar;
using namespace klonar::setup::faults;
namespace fs = std::filesystem;

namespace {

void put(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// The demo's installation project "Склад" built by the designer's builder into
// R/designer/Installs, the media of the machine: a program, a database file for its own
// folder, a help folder, a library for the database server's folder, a module file, a menu folder
// with a shortcut, a desktop shortcut and an ini file; the greeting, directory, type and summary
// pages.
class DemoInstaller : public ::testing::Test {
 protected:
  DemoInstaller() : m("designer/Installs"), db(shell::MetadataSchema::statements()) {
    const fs::path src = m.root() / "src";
    put(src / "bin" / "sklad.exe", "MZ demo program\n");
    put(src / "lib" / "fbclient.dll", "client library\n");
    put(src / "lib" / "skladudf.so", "server functions\n");
    put(src / "data" / "sklad.gdb", std::string(65536, 'g'));
    put(src / "Справка" / "index.htm", "<html>Справка</html>\n");
    put(src / "Справка" / "img" / "logo.png", "PNG\n");
    const std::string s = src.string();
    db.execute({
        "insert into PROJECT (PROJECTID, NAMEPROJECT, PROJECTFILENAME) values (500, 'Склад', "
        "'sklad')",
        "insert into GENERALINFO (PROJECTID, AUTHOR, PRODUCTNAME, PRODUCTVERSION, "
        "DEFAULTINSTALLDIR, INSTALLLOCATION) values (500, 'ООО Демо', 'Склад', '2.1', 'Sklad', "
        "'Install\\Sklad')",
        "insert into GROUPSETUP values (1, 500, 'Программа', 'Y', 'Y')",
        "insert into GROUPSETUP values (2, 500, 'Справка', 'Y', 'N')",
        "insert into TYPEDIRINST values (501, 'Программа', 'exe', 'Y')",
        "insert into TYPEDIRINST values (502, 'Каталог', '', 'N')",
        "insert into COPYFILES values (1, 500, 1, '" + s + "/bin/sklad.exe', '{INSTALLDIR}', 501)",
        "insert into COPYFILES values (1, 500, 2, '" + s + "/data/sklad.gdb', '{DBDIR}', 501)",
        "insert into COPYFILES values (2, 500, 1, '" + s + "/Справка', '{INSTALLDIR}', 502)",
        "insert into COPYFILES values (1, 500, 3, '" + s + "/lib/skladudf.so', '{UDFDIR}', 501)",
        "insert into DIRECTORYINST values ('{INSTALLDIR}', 500, 502, 'Папка программы', "
        "'{INSTALLDIR}')",
        "insert into DIRECTORYINST values ('{DBDIR}', 500, 502, 'Папка базы данных', "
        "'{INSTALLDIR}\\Data')",
        "insert into DIRECTORYINST values ('{UDFDIR}', 500, 502, 'Функции сервера', "
        "'{INTERBASEDIR}\\UDF')",
        "insert into MODULES values (500, 'Клиент Firebird', null)",
        "insert into FILESMODULE values (500, 1, '" + s + "/lib/fbclient.dll')",
        "insert into SETSMODULS values (500, 500, 500)",
        "insert into DIALOGS values (1, 'Приветствие')",
        "insert into DIALOGS values (6, 'Каталоги установки')",
        "insert into DIALOGS values (7, 'Тип установки')",
        "insert into DIALOGS values (9, 'Просмотр')",
        "insert into SETUPDIALOGS values (500, 1)",
        "insert into SETUPDIALOGS values (500, 6)",
        "insert into SETUPDIALOGS values (500, 7)",
        "insert into SETUPDIALOGS values (500, 9)",
        "insert into FOLDERSMENU values (1, 500, '{Sklad menu}', '{Program menu}\\Склад')",
        "insert into SHUTCUTS values (1, 500, 1, '{Sklad menu}\\Склад', null, "
        "'{INSTALLDIR}\\sklad.exe')",
        "insert into SHUTCUTS values (1, 500, 2, '{Desktop}\\Склад', null, "
        "'{INSTALLDIR}\\sklad.exe')",
        "insert into INIFILES values (1, 1, 500, '[Database]' || ascii_char(13) || "
        "ascii_char(10) || 'Path={DBDIR}\\sklad.gdb', '{INSTALLDIR}\\sklad.ini')",
    });
    platform::MachineProfile profile;
    profile.setDrive('C', m.root());
    platform::LocalFileSystem designerFs(profile);
    auto conn = db.connect();
    framework::ScriptedPrompter prompter;
    framework::NoEvents events;
    framework::TextLog log;
    designer::InstallerBuilder builder(*conn, designerFs, prompter, events);
    builder.setDesignerFolder("C:\\designer");
    builder.dmSetup().selectProject(500);
    designer::BuildResult r = builder.buildInstaller(log);
    EXPECT_EQ(r.failedRows, 0);
    EXPECT_EQ(r.checksumsPath, "C:\\designer\\Installs\\sklad.sha256");
    fs::create_directories(m.driveC() / "Desktop");
  }

  SetupMachine m;
  test::TempDatabase db;
};

}  // namespace

// Installed silently, one file changed by hand, uninstalled: what the installation wrote is
// gone (its menu entries too), the changed file is kept and reported, and drive C: holds
// nothing else the installation created.
TEST_F(DemoInstaller, InstallChangeOneFileUninstall) {
  std::string out, err;
  EXPECT_EQ(test::runCommand("cd '" + m.media().string() + "' && sha256sum --quiet -c sklad.sha256",
                             &out, true),
            0)
      << out;
  const std::map<std::string, std::string> before = SetupMachine::tree(m.driveC());
  ASSERT_EQ(m.run("--silent --type typical", &out, &err), 0) << err << out;
  const fs::path sklad = m.driveC() / "Sklad";
  for (const char* file : {"sklad.exe", "Data/sklad.gdb", "Справка/img/logo.png", "sklad.ini",
                           "sklad.iu", "sklad.iu.manifest", "LogSetupView.txt"})
    EXPECT_TRUE(fs::is_regular_file(sklad / file)) << file;
  for (const char* entry : {"Menu/Programs/Склад/Склад.lnk", "Menu/Programs/Склад/Склад.desktop",
                            "Desktop/Склад.lnk", "Desktop/Склад.desktop"})
    EXPECT_TRUE(fs::is_regular_file(m.driveC() / entry)) << entry;
  put(sklad / "sklad.ini", "[Database]\r\nPath=D:\\other.gdb\r\n");

  ASSERT_EQ(m.run("--uninstall --dir 'C:\\Sklad'", &out, &err), 3) << err << out;
  EXPECT_NE(out.find("Файл C:\\Sklad\\sklad.ini изменён после установки и оставлен\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Удалён пункт меню: C:\\Desktop\\Склад.desktop\n"), std::string::npos);
  std::map<std::string, std::string> after = SetupMachine::tree(m.driveC());
  EXPECT_EQ(after.erase("Sklad/sklad.ini"), 1u);
  EXPECT_EQ(after.erase("Sklad"), 1u);  // it holds the changed file
  EXPECT_EQ(after, before);
  EXPECT_EQ(m.run("--uninstall --dir 'C:\\Sklad'", &out, &err), 1);
}

// A payload file changed after the build is found before anything is copied.
TEST_F(DemoInstaller, APayloadChangedAfterTheBuildIsRefusedBeforeAnyCopy) {
  put(m.media() / "Install" / "Sklad" / "Files" / "{INSTALLDIR}" / "Справка" / "index.htm",
      "<html>changed</html>\n");
  const std::map<std::string, std::string> before = SetupMachine::tree(m.driveC());
  std::string out, err;
  EXPECT_EQ(m.run("--silent", &out, &err), 1);
  // The media lie outside the drives: the path is written natively throughout.
  EXPECT_EQ(err, "Инсталляция повреждена, файлы не скопированы:\nизменён файл " +
                     m.media().string() + "/Install/Sklad/Files/{INSTALLDIR}/Справка/index.htm\n");
  EXPECT_EQ(SetupMachine::tree(m.driveC()), before);
}

// A changed program folder takes the database folder derived from it along: the file lies
// where the installed ini file says.
TEST_F(DemoInstaller, TheDatabaseGoesWhereTheIniFileSays) {
  std::string out, err;
  ASSERT_EQ(m.run("--silent --dir '{INSTALLDIR}=C:\\Programs\\MyProduct'", &out, &err), 0)
      << err << out;
  std::ifstream in(m.driveC() / "Programs" / "MyProduct" / "sklad.ini", std::ios::binary);
  std::string line, path;
  while (std::getline(in, line))
    if (line.rfind("Path=", 0) == 0) path = line.substr(5, line.find('\r') - 5);
  EXPECT_EQ(path, "C:\\Programs\\MyProduct\\Data\\sklad.gdb");
  const fs::path database = m.driveC() / "Programs" / "MyProduct" / "Data" / "sklad.gdb";
  ASSERT_TRUE(fs::is_regular_file(database));
  EXPECT_EQ(fs::file_size(database), 65536u);
  EXPECT_FALSE(fs::exists(m.driveC() / "Sklad"));
}

// Installed twice: the module already in the system folder is backed up below Bak in its
// folder without the drive, and the log says where; undoing the second brings the first
// back, undoing the first leaves the machine as it was.
TEST_F(DemoInstaller, AReinstallBacksUpTheSystemFolderBelowBak) {
  const std::map<std::string, std::string> before = SetupMachine::tree(m.driveC());
  std::string out, err;
  ASSERT_EQ(m.run("--silent", &out, &err), 0) << err << out;
  const std::map<std::string, std::string> first = SetupMachine::tree(m.driveC());
  ASSERT_EQ(m.run("--silent", &out, &err), 0) << err << out;
  EXPECT_NE(out.find("Старая версия файла C:\\Windows\\System32\\fbclient.dll перенесена в "
                     "c:\\Sklad\\Bak\\Windows\\System32\\\n"),
            std::string::npos)
      << out;
  EXPECT_TRUE(
      fs::is_regular_file(m.driveC() / "Sklad" / "Bak" / "Windows" / "System32" / "fbclient.dll"));
  for (auto& e : fs::recursive_directory_iterator(m.driveC()))
    EXPECT_EQ(e.path().string().find(':'), std::string::npos) << e.path();
  EXPECT_EQ(m.run("--uninstall --dir 'C:\\Sklad'", &out, &err), 0) << out << err;
  EXPECT_EQ(SetupMachine::differences(first, SetupMachine::tree(m.driveC())),
            std::vector<std::string>{});
  EXPECT_EQ(m.run("--uninstall --dir 'C:\\Sklad'", &out, &err), 0) << out << err;
  EXPECT_EQ(SetupMachine::differences(before, SetupMachine::tree(m.driveC())),
            std::vector<std::string>{});
}

// A machine without a profile (drive C: is the home folder, the rest Linux's defaults)
// installs the demo with no error: the server's folder lies in the home folder too, the
// desktop that is not there yet is made; the uninstall leaves the home folder empty again.
TEST_F(DemoInstaller, WithoutAMachineProfileTheDemoInstallsWithoutAnError) {
  const fs::path home = m.root() / "home";
  fs::create_directories(home);
  auto setup = [&](const std::string& arguments, std::string* out) {
    return test::runCommand("cd '" + m.media().string() + "' && env -u KLONAR_MACHINE HOME='" +
                                home.string() + "' ./setup " + arguments,
                            out, true);
  };
  std::string out;
  ASSERT_EQ(setup("--silent --type typical", &out), 0) << out;
  EXPECT_EQ(text::splitLines(out).back(), "Количество ошибок: 0");
  EXPECT_EQ(out.find("/usr/"), std::string::npos) << out;
  for (const char* file :
       {"Sklad/sklad.exe", "Sklad/Data/sklad.gdb", "Sklad/sklad.ini",
        ".local/share/firebird/UDF/skladudf.so", "Windows/System32/fbclient.dll",
        ".local/share/applications/Склад/Склад.desktop", "Desktop/Склад.desktop"})
    EXPECT_TRUE(fs::is_regular_file(home / file)) << file;
  ASSERT_EQ(setup("--uninstall --dir 'C:\\Sklad'", &out), 0) << out;
  EXPECT_EQ(SetupMachine::tree(home), (std::map<std::string, std::string>{}));
}
