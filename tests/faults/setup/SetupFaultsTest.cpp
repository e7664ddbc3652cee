#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>

#include "SetupMachine.h"
#include "base/Text.h"
#include "support/ChildProcess.h"
#include "support/TestPaths.h"
#include "support/WaitUntil.h"

using namespace klonar;
using namespace klonar::setup::faults;
namespace fs = std::filesystem;

namespace {

// The values of the one-of-each script below that a case changes.
struct Script {
  std::string catalog = "Uchet";
  std::string directory = "{INSTALLDIR}";
  std::string dest = "{INSTALLDIR}\\";
  std::string menuFolder = "{Program menu}\\Учёт";
  std::string shortcut = "{Uchet}\\Учёт";
  std::string ini = "{INSTALLDIR}\\prog.ini";
};

// A program, a menu folder with a shortcut and an ini file; the directory and type pages.
std::vector<std::string> scriptLines(const Script& s) {
  return {"[General Information]",
          "AppName=Учёт",
          "DefaultCatalogName=" + s.catalog,
          "[Dialogs]",
          "DialogsID=6",
          "DialogsID=7",
          "[DirectoryInst]",
          "ValueName={INSTALLDIR}",
          "DirectoryName=" + s.directory,
          "IsFile=N",
          "[Groups]",
          "GroupID=1",
          "GrouName=Программа",
          "TypecalSetup=Y",
          "MinimalSetup=Y",
          "[Files]",
          "Source=Files\\prog.exe",
          "DestDir=" + s.dest,
          "GroupID=1",
          "TypeFile=Y",
          "[FoldersMenu]",
          "FolderGroupID=1",
          "FolderValueName={Uchet}",
          "FolderName=" + s.menuFolder,
          "[ShutCutsMenu]",
          "ShutCutsGroupID=1",
          "ShutCutName=" + s.shortcut,
          "ShutCutRunFile={INSTALLDIR}\\prog.exe",
          "[IniFiles]",
          "GroupID=1",
          "FileName=" + s.ini,
          "ScriptFileName=prog.ini"};
}

std::string uniqueName() {
  return "klonar-escape-" + std::to_string(::getpid()) + "-" +
         std::to_string(std::random_device{}() % 100000);
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Hostile scripts: ".." in every key that names a target, paths rooted without a drive,
// drives the machine does not map, native paths and server shares. Whatever the run
// makes of them, it writes nothing outside drive C: (".." stops at the drive's root, a
// rooted path is on drive C:) and nothing on an unmapped drive.
TEST(HostileScripts, NothingIsWrittenOutsideTheDrives) {
  const std::string unique = uniqueName();
  struct Case {
    const char* what;
    std::function<void(Script&, const SetupMachine&)> edit;
    std::string programMenu;           // the profile's "Programs"
    std::vector<std::string> insideC;  // what the run made instead, relative to C:
  } cases[] = {
      {"DirectoryName climbs",
       [](Script& s, const SetupMachine&) { s.directory = "C:\\..\\..\\..\\outside\\prog"; },
       "C:\\Menu\\Programs",
       {"outside/prog/prog.exe", "outside/prog/prog.iu"}},
      {"DestDir climbs",
       [](Script& s, const SetupMachine&) {
         s.dest = "{INSTALLDIR}\\..\\..\\..\\..\\outside\\dest\\";
       },
       "C:\\Menu\\Programs",
       {"outside/dest/prog.exe"}},
      {"DefaultCatalogName climbs",
       [](Script& s, const SetupMachine&) { s.catalog = "..\\..\\..\\outside"; },
       "C:\\Menu\\Programs",
       {"outside/LogSetupView.txt"}},
      {"FolderName climbs",
       [](Script& s, const SetupMachine&) {
         s.menuFolder = "{Program menu}\\..\\..\\..\\..\\..\\outside\\menu";
       },
       "C:\\Menu\\Programs",
       {"outside/menu/Учёт.lnk"}},
      {"ShutCutName climbs",
       [](Script& s, const SetupMachine&) {
         s.shortcut = "{Uchet}\\..\\..\\..\\..\\..\\..\\Menu\\link";
       },
       "C:\\Menu\\Programs",
       {"Menu/link.lnk"}},
      {"an ini FileName climbs",
       [](Script& s, const SetupMachine&) { s.ini = "{INSTALLDIR}\\..\\..\\..\\..\\outside.ini"; },
       "C:\\Menu\\Programs",
       {"outside.ini"}},
      {"a menu folder rooted without a drive (no program menu)",
       [&](Script& s, const SetupMachine&) { s.menuFolder = "{Program menu}\\" + unique; },
       "",
       {unique + "/Учёт.lnk"}},
      {"a server share",
       [](Script& s, const SetupMachine&) { s.dest = "\\\\server\\share\\"; },
       "C:\\Menu\\Programs",
       {"server/share/prog.exe"}},
      {"an unmapped drive",
       [&](Script& s, const SetupMachine&) { s.directory = "Q:\\" + unique; },
       "C:\\Menu\\Programs",
       {}},
      {"a native path outside the drives",
       [](Script& s, const SetupMachine& m) {
         s.dest = (m.root() / "outside").string() + "/";
         s.ini = (m.root() / "outside.ini").string();
       },
       "C:\\Menu\\Programs",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupMachine m;
    m.writeProfile(c.programMenu);
    Script s;
    c.edit(s, m);
    m.writeScript("prog.isr", scriptLines(s));
    m.payload(s.catalog == "Uchet" ? "Uchet" : "x", "Files/prog.exe", "program");
    m.payload(s.catalog == "Uchet" ? "Uchet" : "x", "prog.ini", "[Base]\r\nRoot={INSTALLDIR}\r\n");
    std::string out, err;
    int code = m.run("--silent", &out, &err);
    EXPECT_TRUE(code == 0 || code == 1 || code == 3) << code << err;
    EXPECT_EQ(m.outsideTheDrives(), std::vector<std::string>{}) << out;
    EXPECT_FALSE(fs::exists("/" + unique));
    EXPECT_FALSE(fs::exists("/mnt/q/" + unique));
    for (const std::string& p : c.insideC)
      EXPECT_TRUE(fs::exists(m.driveC() / p)) << p << "\n" << out << err;
  }
}

// setup --silent ended half-way through a large file, by SIGTERM and by SIGKILL: no
// target is ever a cut-short file (SIGTERM also removes the partial one), and running
// setup again installs every target whole.
TEST(KilledSetup, EveryTargetIsWholeAndTheNextRunCompletes) {
  std::string big(128u << 20, '\0');
  for (size_t i = 0; i < big.size(); i += 4096)
    big[i] = static_cast<char>(i >> 12);
  for (int signal : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal));
    SetupMachine m;
    m.writeScript(
        "prog.isr",
        SetupMachine::oneGroupScript(
            {"[Files]", "Source=Files\\a.txt", "DestDir={INSTALLDIR}\\", "GroupID=1", "TypeFile=Y",
             "Source=Files\\big.db", "DestDir={INSTALLDIR}\\", "GroupID=1", "TypeFile=Y",
             "Source=Files\\z.txt", "DestDir={INSTALLDIR}\\", "GroupID=1", "TypeFile=Y"}));
    const std::map<std::string, std::string> payload{
        {"a.txt", "first"}, {"big.db", big}, {"z.txt", "last"}};
    for (const auto& [name, bytes] : payload)
      m.payload("Uchet", "Files/" + name, bytes);
    const fs::path target = m.driveC() / "Uchet";

    std::string cmd = m.command("--silent");
    cmd.replace(cmd.find("./setup"), 7, "exec ./setup");
    test::ChildProcess child({"/bin/sh", "-c", cmd}, m.root() / "out.txt", m.root() / "err.txt");
    const fs::path partial = target / ".big.db.klonar-part";
    ASSERT_TRUE(test::waitUntil([&] { return fs::exists(partial); }, std::chrono::seconds(60)))
        << "the copy of the large file never started";
    child.signal(signal);
    test::ChildProcess::Exit end = child.wait(std::chrono::seconds(60));
    EXPECT_TRUE(!end.exited && end.signal == signal) << end.code << " " << end.signal;
    if (signal == SIGTERM) {
      EXPECT_FALSE(fs::exists(partial));
    }
    for (const auto& [name, bytes] : payload) {
      if (fs::exists(target / name)) {
        EXPECT_TRUE(readFile(target / name) == bytes) << name;
      }
    }

    std::string out, err;
    EXPECT_EQ(m.run("--silent", &out, &err), 0) << err;
    for (const auto& [name, bytes] : payload)
      EXPECT_TRUE(readFile(target / name) == bytes) << name;
    for (auto& e : fs::recursive_directory_iterator(m.driveC()))
      EXPECT_EQ(e.path().filename().string().find(".klonar-part"), std::string::npos) << e.path();
  }
}

// A target file system too small for what the chosen groups copy: one message names the
// folder, the space needed and the space free, and nothing is copied. A tmpfs of 1 MiB
// stands for drive C: in a mount namespace of its own.
TEST(SmallDisk, TheFreeSpaceMessageAndNothingCopied) {
  struct Case {
    size_t size;
    int code;
    std::string err;
  } cases[] = {
      {2u << 20, 1, "Недостаточно места на диске для c:\\Uchet: нужно 2,0 МБ, свободно 1,0 МБ.\n"},
      {300u << 10, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    SetupMachine m;
    m.writeScript("prog.isr", SetupMachine::oneGroupScript({"[Files]", "Source=Files\\data.db",
                                                            "DestDir={INSTALLDIR}\\", "GroupID=1",
                                                            "TypeFile=Y"}));
    m.payload("Uchet", "Files/data.db", std::string(c.size, 'd'));
    const fs::path result = m.root() / "result";
    std::string script = "mount -t tmpfs -o size=1m tmpfs '" + m.driveC().string() +
                         "' || exit 97; " + m.command("--silent") + " >/dev/null 2>'" +
                         (result.string() + ".err") + "'; echo $? > '" + result.string() +
                         ".code'; find '" + m.driveC().string() + "' -mindepth 1 > '" +
                         result.string() + ".files'";
    std::ofstream(m.root() / "in-namespace.sh") << script << "\n";
    std::string out;
    int code = test::runCommand("unshare -rm sh '" + (m.root() / "in-namespace.sh").string() + "'",
                                &out, true);
    ASSERT_TRUE(code == 0 && fs::exists(result.string() + ".code"))
        << "no tmpfs could be mounted in a mount namespace of the test's own (unshare -rm: " << code
        << " " << out << ")";
    EXPECT_EQ(text::trim(readFile(result.string() + ".code")), std::to_string(c.code));
    EXPECT_EQ(readFile(result.string() + ".err"), c.err);
    EXPECT_EQ(readFile(result.string() + ".files").empty(), c.code != 0);
  }
}
