#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "base/Sha256.h"
#include "base/Text.h"
#include "install_common/PayloadChecksums.h"
#include "setup/SetupSandbox.h"
#include "support/TestPaths.h"

using namespace klonar;
using namespace klonar::setup;
using namespace klonar::setup::test;

namespace {

// The manifest line of a file as the sandbox holds it now.
std::string fileLine(SetupSandbox& box, const char* key, const std::string& path) {
  std::string bytes = box.fs.readFile(path).value_or("");
  return std::string(key) + "=" + std::to_string(bytes.size()) + " " + Sha256::of(bytes) + " " +
         path;
}

std::vector<std::string> manifestLines(SetupSandbox& box, const std::string& path) {
  std::string bytes = box.fs.readFile(path).value_or("");
  EXPECT_TRUE(text::endsWith(bytes, "\r\n"));
  return text::splitLines(text::fromCp1251(bytes));
}

// Writes the installer's checksum list over the whole payload, as the builder does.
void checksums(SetupSandbox& box) {
  install::PayloadChecksums list;
  ASSERT_TRUE(list.add(box.fs, "C:\\Setup\\", {"C:\\Setup\\Install"}));
  ASSERT_TRUE(box.fs.writeFile("C:\\Setup\\prog.sha256", list.text()));
}

}  // namespace

// Every folder the run created (parents first), every file with the digest it wrote, the
// old version it moved aside, the menu folder and the shortcuts; the .iu list stays as it
// is and the manifest does not list itself.
TEST(Manifest, ListsWhatTheRunWroteWithItsDigests) {
  SetupSandbox box;
  box.script(fullScript());
  payload(box);
  box.write("C:\\Uchet\\prog.exe", "program v1");
  box.engine().run();
  const std::string menu = "C:\\Menu\\Programs\\Учёт\\";
  std::vector<std::string> lines = manifestLines(box, "C:\\Uchet\\prog.iu.manifest");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0][0], ';');
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
            (std::vector<std::string>{
                "Folder=C:\\Windows",
                "Folder=C:\\Windows\\System32",
                fileLine(box, "File", "C:\\Windows\\System32\\gds32.dll"),
                "Folder=C:\\Uchet\\Bak",
                "Backup=C:\\Uchet\\prog.exe",
                "BackupTo=C:\\Uchet\\Bak\\prog.exe",
                fileLine(box, "File", "C:\\Uchet\\prog.exe"),
                "Folder=C:\\Uchet\\Data",
                fileLine(box, "File", "C:\\Uchet\\Data\\a.db"),
                "Folder=C:\\Uchet\\Data\\sub",
                fileLine(box, "File", "C:\\Uchet\\Data\\sub\\b.db"),
                "Folder=C:\\Menu",
                "Folder=C:\\Menu\\Programs",
                "MenuFolder=C:\\Menu\\Programs\\Учёт",
                fileLine(box, "Shortcut", menu + "Учёт товаров.lnk"),
                fileLine(box, "Shortcut", menu + "Учёт товаров.desktop"),
                fileLine(box, "File", "C:\\Uchet\\prog.ini"),
                fileLine(box, "File", "C:\\Uchet\\LogSetupView.txt"),
                fileLine(box, "File", "C:\\Uchet\\prog.iu"),
            }));
  std::vector<InstallManifest::Refused> refused;
  InstallManifest back = InstallManifest::parse(lines, refused);
  EXPECT_TRUE(refused.empty());
  EXPECT_EQ(back.lines(), lines);
}

// Shortcuts in the program menu (the XDG applications folder on Linux) and on the desktop
// get a freedesktop entry beside them that starts the target in its folder; the startup
// folder's do not.
TEST(Manifest, MenuAndDesktopShortcutsGetDesktopEntries) {
  SetupSandbox box;
  auto s = fullScript();
  add(s,
      {"[ShutCutsMenu]", "ShutCutsGroupID=1", "ShutCutName={Uchet}\\Учёт товаров",
       "ShutCutRunFile={INSTALLDIR}\\prog.exe", "ShutCutsGroupID=1", "ShutCutName={Desktop}\\Учёт",
       "ShutCutRunFile={INSTALLDIR}\\prog.exe", "ShutCutsGroupID=1", "ShutCutName={SturtUp}\\Учёт",
       "ShutCutRunFile={INSTALLDIR}\\prog.exe"});
  box.script(s);
  payload(box);
  box.fs.createDirectories("C:\\Menu\\Desktop");
  box.fs.createDirectories("C:\\Menu\\Startup");
  box.engine().run();
  EXPECT_EQ(box.engine().installErrors(), 0) << text::join(box.logLines(), "\n");
  for (const char* entry :
       {"C:\\Menu\\Programs\\Учёт\\Учёт товаров.desktop", "C:\\Menu\\Desktop\\Учёт.desktop"}) {
    SCOPED_TRACE(entry);
    std::optional<std::string> text = box.fs.readFile(entry);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\nExec=\"" + box.fs.native("C:\\Uchet\\prog.exe").string() + "\"\n"),
              std::string::npos)
        << *text;
    EXPECT_NE(text->find("\nPath=" + box.fs.native("C:\\Uchet\\").string() + "\n"),
              std::string::npos);
    std::string out;
    EXPECT_EQ(klonar::test::runCommand(
                  "desktop-file-validate '" + box.fs.native(entry).string() + "'", &out, true),
              0)
        << out;
  }
  EXPECT_TRUE(box.fs.isFile("C:\\Menu\\Startup\\Учёт.lnk"));
  EXPECT_FALSE(box.fs.exists("C:\\Menu\\Startup\\Учёт.desktop"));
}

// A copy that fails half-way (the file size limit stands for a full disk) leaves the old
// version where it was: it is moved aside only when the new copy is whole.
TEST(Manifest, ACopyThatFailsLeavesTheOldVersionInPlace) {
  SetupSandbox box;
  box.script(fullScript());
  payload(box);
  box.write(kPayload + "Files\\{INSTALLDIR}\\prog.exe", std::string(300000, 'p'));
  box.write("C:\\Uchet\\prog.exe", "program v1");
  sighandler_t before = ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  rlimit small = limit;
  small.rlim_cur = 200000;
  ::setrlimit(RLIMIT_FSIZE, &small);
  box.engine().run();
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::signal(SIGXFSZ, before);
  std::vector<std::string> log = box.logLines();
  const std::string failed = "Файл " + kPayload + "Files\\{INSTALLDIR}\\prog.exe не скопирован";
  auto at = std::find(log.begin(), log.end(), failed);
  ASSERT_NE(at, log.end()) << text::join(log, "\n");
  EXPECT_EQ(*(at - 1), "FileError: Stream write error.");
  for (const std::string& line : log)
    EXPECT_EQ(line.find("Старая версия файла c:\\Uchet\\prog.exe"), std::string::npos) << line;
  EXPECT_EQ(box.read("C:\\Uchet\\prog.exe"), "program v1");
  EXPECT_FALSE(box.fs.exists("C:\\Uchet\\.prog.exe.klonar-part"));
  EXPECT_FALSE(box.fs.exists("C:\\Uchet\\Bak"));
  EXPECT_EQ(box.engine().installErrors(), 1);
  // The copy that failed is not in the manifest; the files copied are, with their digests.
  std::vector<std::string> lines = manifestLines(box, "C:\\Uchet\\prog.iu.manifest");
  for (const std::string& line : lines)
    EXPECT_EQ(line.find("C:\\Uchet\\prog.exe"), std::string::npos) << line;
  EXPECT_NE(std::find(lines.begin(), lines.end(), fileLine(box, "File", "C:\\Uchet\\Data\\a.db")),
            lines.end());
}

// With the installer's checksum list beside the script, a payload file that is missing or
// changed since the build stops the run before anything is copied: one box lists them and
// the wizard goes back through its pages.
TEST(Manifest, APayloadDamagedSinceTheBuildIsRefusedBeforeAnyCopy) {
  struct Case {
    const char* what;
    std::function<void(SetupSandbox&)> damage;
    std::vector<std::string> problems;
  } cases[] = {
      {"intact", [](SetupSandbox&) {}, {}},
      {"a changed file, a missing file of a folder, a changed ini template",
       [](SetupSandbox& box) {
         box.write(kPayload + "Files\\{INSTALLDIR}\\prog.exe", "program v3");
         box.fs.removeFile(kPayload + "Files\\{INSTALLDIR}\\Data\\a.db");
         box.write(kPayload + "{INSTALLDIR}\\prog.ini", "[Base]\n");
       },
       {"изменён файл " + kPayload + "Files\\{INSTALLDIR}\\prog.exe",
        "нет файла " + kPayload + "Files\\{INSTALLDIR}\\Data\\a.db",
        "изменён файл " + kPayload + "{INSTALLDIR}\\prog.ini"}},
      {"a single file missing that the list does not name",
       [](SetupSandbox& box) {
         box.fs.removeFile(kPayload + "Moduls\\gds32.dll");
         box.write("C:\\Setup\\prog.sha256", "");
       },
       {"нет файла " + kPayload + "Moduls\\gds32.dll"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupSandbox box;
    box.script(fullScript());
    payload(box);
    checksums(box);
    c.damage(box);
    if (!c.problems.empty()) {
      box.forms.queue(PageResult::Next);
      box.forms.queue([](SetupEngine& e) {
        e.chooseSetupType(SetupType::Maximal);
        return PageResult::Next;
      });
      box.forms.queue(PageResult::Back);
      box.forms.queue(PageResult::Back);
    }
    box.engine().run();
    if (c.problems.empty()) {
      EXPECT_TRUE(box.prompter.shown().empty());
      EXPECT_EQ(box.read("C:\\Uchet\\prog.exe"), "program v2");
      continue;
    }
    EXPECT_EQ(box.prompter.shown(),
              (std::vector<std::string>{"error: Инсталляция повреждена, файлы не скопированы:\r" +
                                        text::join(c.problems, "\r")}));
    EXPECT_EQ(box.forms.shown(),
              (std::vector<std::string>{"directories", "types", "types", "directories"}));
    EXPECT_EQ(box.lastLog(), nullptr);
    EXPECT_FALSE(box.fs.exists("C:\\Uchet"));
    EXPECT_FALSE(box.fs.exists("C:\\Windows"));
  }
}
