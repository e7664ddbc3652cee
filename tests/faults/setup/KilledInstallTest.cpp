#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>

#include "SetupMachine.h"
#include "support/ChildProcess.h"
#include "support/WaitUntil.h"

using namespace klonar;
using namespace klonar::setup::faults;
namespace fs = std::filesystem;

namespace {

// A module, a program that replaces an older one, a folder entry, a menu folder with a
// shortcut and an ini file.
void prepare(SetupMachine& m, const std::string& version) {
  m.writeScript("prog.isr", SetupMachine::oneGroupScript({"[Moduls]",
                                                          "Source=Moduls\\gds32.dll",
                                                          "[Files]",
                                                          "Source=Files\\prog.exe",
                                                          "DestDir={INSTALLDIR}\\",
                                                          "GroupID=1",
                                                          "TypeFile=Y",
                                                          "Source=Files\\Data",
                                                          "DestDir={INSTALLDIR}\\",
                                                          "GroupID=1",
                                                          "TypeFile=N",
                                                          "[FoldersMenu]",
                                                          "FolderGroupID=1",
                                                          "FolderValueName={Uchet}",
                                                          "FolderName={Program menu}\\Учёт",
                                                          "[ShutCutsMenu]",
                                                          "ShutCutsGroupID=1",
                                                          "ShutCutName={Uchet}\\Учёт",
                                                          "ShutCutRunFile={INSTALLDIR}\\prog.exe",
                                                          "[IniFiles]",
                                                          "GroupID=1",
                                                          "FileName={INSTALLDIR}\\prog.ini",
                                                          "ScriptFileName=prog.ini"}));
  m.payload("Uchet", "Moduls/gds32.dll", "module " + version);
  m.payload("Uchet", "Files/prog.exe", "program " + version);
  m.payload("Uchet", "Files/Data/a.db", "data " + version);
  m.payload("Uchet", "prog.ini", "[Base]\r\nRoot={INSTALLDIR}\r\n");
}

struct Ending {
  const char* syscalls;  // the step the run is ended at: the n-th of these calls
  int signal;
};

// Ends the installation at every step of each kind in turn (the n-th call, n = 1, 2, ...
// until a run makes fewer), each time on a machine prepared afresh by setUp, and undoes it
// with setup --uninstall: drive C: is as it was before, to the byte, every time.
void endAtEveryStepAndUndo(const std::function<void(SetupMachine&)>& setUp,
                           const std::vector<Ending>& endings) {
  for (const Ending& e : endings) {
    int steps = 0;
    for (int n = 1; n < 200; ++n) {
      SCOPED_TRACE(std::string(e.syscalls) + " #" + std::to_string(n) + " " + strsignal(e.signal));
      SetupMachine m;
      setUp(m);
      const std::map<std::string, std::string> before = SetupMachine::tree(m.driveC());
      std::string err;
      int code = m.runEndedAt("--silent", e.syscalls, n,
                              e.signal == SIGKILL ? "SIGKILL" : "SIGTERM", &err);
      if (code == 0) break;  // no n-th step: the installation ran to its end
      ASSERT_EQ(code, 128 + e.signal) << err;
      ++steps;
      std::string out;
      int undone = m.run("--uninstall --dir 'C:\\Uchet'", &out, &err);
      EXPECT_TRUE(undone == 0 || (undone == 1 && !fs::exists(m.driveC() / "Uchet")))
          << undone << "\n"
          << out << err;
      EXPECT_EQ(SetupMachine::differences(before, SetupMachine::tree(m.driveC())),
                std::vector<std::string>{})
          << out << err;
      EXPECT_EQ(m.outsideTheDrives(), std::vector<std::string>{});
    }
    EXPECT_GT(steps, 2) << e.syscalls;
  }
}

}  // namespace

// A first installation, with an older program in its folder, ended at every journal sync,
// every file or folder put in place and every folder made, by SIGKILL and by SIGTERM.
TEST(EndedInstall, EveryStepOfAFirstInstallationIsUndone) {
  endAtEveryStepAndUndo(
      [](SetupMachine& m) {
        prepare(m, "v1");
        fs::create_directories(m.driveC() / "Uchet");
        std::ofstream(m.driveC() / "Uchet" / "prog.exe") << "program v0";
      },
      {{"fdatasync", SIGKILL},
       {"rename,renameat,renameat2", SIGKILL},
       {"mkdir,mkdirat", SIGKILL},
       {"fdatasync", SIGTERM}});
}

// A second installation over the first, ended at every step: undoing it brings the first
// one back whole (its files, its manifest), so that it can be undone in turn.
TEST(EndedInstall, EveryStepOfAReinstallationIsUndoneToTheFirst) {
  endAtEveryStepAndUndo(
      [](SetupMachine& m) {
        prepare(m, "v1");
        ASSERT_EQ(m.run("--silent"), 0);
        prepare(m, "v2");
      },
      {{"fdatasync", SIGKILL},
       {"rename,renameat,renameat2", SIGKILL},
       {"unlink,unlinkat", SIGKILL}});
}

namespace {

// The setup program strace started, once its journal holds the line: it stops at the
// journal's next sync, after which it writes nothing.
pid_t setupAt(const test::ChildProcess& strace, const fs::path& journal, const std::string& line) {
  const std::string self = std::to_string(strace.pid());
  pid_t child = 0;
  bool there = test::waitUntil(
      [&] {
        std::ifstream children("/proc/" + self + "/task/" + self + "/children");
        return children >> child &&
               test::ChildProcess::readText(journal).find(line + "\r\n") != std::string::npos;
      },
      std::chrono::seconds(60));
  return there ? child : 0;
}

}  // namespace

// A setup program stopped in the middle of installing holds its folder: a second one into
// the same folder is refused at once (and writes nothing), so is an uninstall; the first
// then completes, and undoing it leaves the machine as it was.
TEST(TwoSetups, TheSecondIntoOneFolderIsRefusedAtOnce) {
  SetupMachine m;
  prepare(m, "v1");
  const std::map<std::string, std::string> before = SetupMachine::tree(m.driveC());
  test::ChildProcess first({"/bin/sh", "-c", m.commandStoppedAt("--silent", "fdatasync", 2)},
                           m.root() / "first.out", m.root() / "first.err");
  // The second sync is the one of the copy list, before the module is written.
  pid_t setup = setupAt(first, m.driveC() / "Uchet" / "prog.iu.journal",
                        "Writing=C:\\Windows\\System32\\gds32.dll");
  ASSERT_NE(setup, 0) << test::ChildProcess::readText(m.root() / "first.err");
  const std::map<std::string, std::string> during = SetupMachine::tree(m.driveC());

  struct Case {
    const char* arguments;
    std::string err;
  } cases[] = {
      {"--silent", "В каталог C:\\Uchet уже устанавливает другая программа установки.\n"},
      {"--uninstall --dir 'C:\\Uchet'",
       "В каталог C:\\Uchet сейчас устанавливает программа установки: удалить нельзя.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    test::ChildProcess second({"/bin/sh", "-c", m.command(c.arguments)}, m.root() / "second.out",
                              m.root() / "second.err");
    test::ChildProcess::Exit end = second.wait(std::chrono::seconds(60));
    EXPECT_FALSE(end.timedOut) << "the second waited for the first";
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(test::ChildProcess::readText(m.root() / "second.err"), c.err);
    EXPECT_EQ(SetupMachine::differences(during, SetupMachine::tree(m.driveC())),
              std::vector<std::string>{});
  }
  ::kill(setup, SIGCONT);
  test::ChildProcess::Exit end = first.wait(std::chrono::seconds(60));
  EXPECT_TRUE(end.exited && end.code == 0) << test::ChildProcess::readText(m.root() / "first.err");
  EXPECT_EQ(m.run("--uninstall --dir 'C:\\Uchet'"), 0);
  EXPECT_EQ(SetupMachine::differences(before, SetupMachine::tree(m.driveC())),
            std::vector<std::string>{});
}

// Two setup programs started together into one folder: however they meet, each one either
// installs or is refused, and undoing what was installed leaves the machine as it was.
TEST(TwoSetups, StartedTogetherNeitherLeavesWhatItsUninstallMisses) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    SetupMachine m;
    prepare(m, "v1");
    const std::map<std::string, std::string> before = SetupMachine::tree(m.driveC());
    {
      test::ChildProcess a({"/bin/sh", "-c", m.command("--silent")}, m.root() / "a.out",
                           m.root() / "a.err");
      test::ChildProcess b({"/bin/sh", "-c", m.command("--silent")}, m.root() / "b.out",
                           m.root() / "b.err");
      test::ChildProcess::Exit ea = a.wait(std::chrono::seconds(60));
      test::ChildProcess::Exit eb = b.wait(std::chrono::seconds(60));
      EXPECT_TRUE(ea.code == 0 || eb.code == 0) << ea.code << " " << eb.code;
      for (auto [e, err] : {std::pair{ea, "a.err"}, std::pair{eb, "b.err"}}) {
        if (e.code != 0) {
          EXPECT_EQ(e.code, 1);
          EXPECT_EQ(test::ChildProcess::readText(m.root() / err),
                    "В каталог C:\\Uchet уже устанавливает другая программа установки.\n");
        }
      }
    }
    for (int undo = 0; undo < 3 && m.run("--uninstall --dir 'C:\\Uchet'") == 0; ++undo) {
    }
    EXPECT_EQ(SetupMachine::differences(before, SetupMachine::tree(m.driveC())),
              std::vector<std::string>{});
  }
}

// A damaged [Drives] line maps drive C: to a folder that is not there: the setup program
// says so and makes nothing, nor does the uninstall.
TEST(DamagedProfile, ADriveFolderThatIsNotThereIsRefusedNeverMade) {
  SetupMachine m;
  prepare(m, "v1");
  const fs::path damaged = m.root() / "tmpCurrentVersion]";
  std::ofstream(m.profile(), std::ios::binary)
      << "[Drives]\nC=" << damaged.string()
      << "\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell "
         "Folders]\nPrograms=C:\\Menu\\Programs\n";
  std::string out, err;
  EXPECT_EQ(m.run("--silent", &out, &err), 1);
  EXPECT_EQ(err,
            "Диск C: сопоставлен каталогу " + damaged.string() +
                ", которого нет.\nПроверьте строку C= раздела [Drives] профиля машины: каталог "
                "диска программа установки не создаёт.\n");
  EXPECT_EQ(m.run("--uninstall --dir 'C:\\Uchet'", &out, &err), 1);
  EXPECT_FALSE(fs::exists(damaged));
  EXPECT_EQ(m.outsideTheDrives(), std::vector<std::string>{});
}
