#include <gtest/gtest.h>

#include <sstream>

#include "SilentUninstall.h"
#include "base/Text.h"
#include "platform/FileDigest.h"
#include "platform/TempFolder.h"
#include "setup/SetupSandbox.h"

using namespace klonar;
using namespace klonar::setup;
using namespace klonar::setup::test;

namespace {

struct Result {
  int code;
  std::vector<std::string> out;
  std::string err;
};

// setup --uninstall run from the working folder given.
Result uninstall(SetupSandbox& box, std::vector<std::string> args,
                 const std::string& workingFolder = "C:\\Uchet") {
  std::ostringstream out, err;
  args.insert(args.begin(), "--uninstall");
  platform::MachineRegistry registry{platform::MachineProfile(), platform::LinuxDefaults()};
  int code = silent::runUninstall(args, out, err,
                                  {box.fs, registry, box.restart, "C:\\Setup", workingFolder});
  return {code, text::splitLines(out.str()), err.str()};
}

void installOnce(SetupSandbox& box) {
  box.newEngine().run();
  ASSERT_EQ(box.engine().installErrors(), 0) << text::join(box.logLines(), "\n");
}

// Appends lines to a manifest as an editor would (Windows-1251, CR LF).
void appendToManifest(SetupSandbox& box, const std::vector<std::string>& lines) {
  std::string bytes = box.fs.readFile("C:\\Uchet\\prog.iu.manifest").value();
  for (const std::string& l : lines)
    bytes += text::toCp1251(l) + "\r\n";
  ASSERT_TRUE(box.fs.writeFile("C:\\Uchet\\prog.iu.manifest", bytes));
}

}  // namespace

// Everything the installation wrote goes, except the file the user changed since; the
// file it had moved aside comes back; the machine is as before but for that one file.
TEST(Uninstall, UndoesTheInstallationKeepingWhatTheUserChanged) {
  SetupSandbox box;
  box.script(fullScript());
  payload(box);
  box.write("C:\\Uchet\\prog.exe", "program v1");
  std::map<std::string, std::string> before = box.tree();
  installOnce(box);
  box.write("C:\\Uchet\\prog.ini", "[Base]\r\nPath=D:\\mine.gdb\r\n");

  Result r = uninstall(box, {});
  EXPECT_EQ(r.code, 3) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string menu = "C:\\Menu\\Programs\\Учёт";
  EXPECT_EQ(r.out, (std::vector<std::string>{
                       "Удаление установки по манифесту C:\\Uchet\\prog.iu.manifest",
                       "Удалён файл C:\\Uchet\\prog.iu",
                       "Удалён файл C:\\Uchet\\LogSetupView.txt",
                       "Файл C:\\Uchet\\prog.ini изменён после установки и оставлен",
                       "Удалён пункт меню: " + menu + "\\Учёт товаров.desktop",
                       "Удалён пункт меню: " + menu + "\\Учёт товаров.lnk",
                       "Удалён файл C:\\Uchet\\Data\\sub\\b.db",
                       "Удалён файл C:\\Uchet\\Data\\a.db",
                       "Удалён файл C:\\Uchet\\prog.exe",
                       "Удалён файл C:\\Windows\\System32\\gds32.dll",
                       "Старая версия файла C:\\Uchet\\prog.exe восстановлена из C:\\Uchet\\Bak\\",
                       "Удалён файл C:\\Uchet\\prog.iu.manifest",
                       "Удалена группа меню: " + menu,
                       "Удалён каталог C:\\Menu\\Programs",
                       "Удалён каталог C:\\Menu",
                       "Удалён каталог C:\\Uchet\\Data\\sub",
                       "Удалён каталог C:\\Uchet\\Data",
                       "Удалён каталог C:\\Uchet\\Bak",
                       "Удалён каталог C:\\Windows\\System32",
                       "Удалён каталог C:\\Windows",
                       "",
                       "Количество ошибок: 1",
                   }));
  std::map<std::string, std::string> after = box.tree();
  EXPECT_EQ(after["Uchet/prog.exe"], "program v1");
  EXPECT_EQ(after.erase("Uchet/prog.ini"), 1u);
  EXPECT_EQ(after, before);

  r = uninstall(box, {"--dir", "C:\\Uchet"}, "C:\\Setup");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(r.err,
            "Нечего удалять: в каталоге C:\\Uchet нет манифеста установки (*.iu.manifest).\n");
}

// Undoing the second of two installations brings the first one's files back from "Bak"
// and its manifest with them; undoing again removes the first one.
TEST(Uninstall, AfterTwoInstallationsTheFirstComesBack) {
  SetupSandbox box;
  box.script(fullScript());
  payload(box);
  std::map<std::string, std::string> before = box.tree();
  installOnce(box);
  box.write(kPayload + "Files\\{INSTALLDIR}\\prog.exe", "program v3");
  installOnce(box);
  ASSERT_EQ(box.read("C:\\Uchet\\Bak\\prog.exe"), "program v2");

  Result r = uninstall(box, {});
  EXPECT_EQ(r.code, 0) << text::join(r.out, "\n");
  EXPECT_EQ(box.read("C:\\Uchet\\prog.exe"), "program v2");
  EXPECT_EQ(box.read("C:\\Windows\\System32\\gds32.dll"), "module v2");
  EXPECT_FALSE(box.fs.exists("C:\\Uchet\\Bak"));
  EXPECT_TRUE(box.fs.isFile("C:\\Uchet\\prog.iu.manifest"));

  r = uninstall(box, {});
  EXPECT_EQ(r.code, 0) << text::join(r.out, "\n");
  box.write(kPayload + "Files\\{INSTALLDIR}\\prog.exe", "program v2");
  EXPECT_EQ(box.tree(), before);
  EXPECT_EQ(uninstall(box, {}, "C:\\").code, 1);
}

// Lines that do not parse and paths on no mapped drive are refused one by one, nothing
// outside the drives is touched, and the rest of the manifest is carried out; a folder the
// user has put files into since stays with them.
TEST(Uninstall, RefusesHostileManifestLinesAndGoesOnWithTheRest) {
  SetupSandbox box;
  box.script(fullScript());
  payload(box);
  installOnce(box);
  platform::TempFolder outside;
  std::filesystem::create_directories(outside / "empty");
  ASSERT_TRUE(box.fs.writeFile((outside / "precious.txt").string(), "precious"));
  platform::FileDigest d = platform::digestOf(box.fs, (outside / "precious.txt").string()).value();
  const std::string digest = std::to_string(d.size) + " " + d.sha256 + " ";
  const std::string native = (outside / "precious.txt").string();
  appendToManifest(box, {"File=" + digest + native, "File=" + digest + "Q:\\precious.txt",
                         "Folder=" + (outside / "empty").string(), "Folder=\\Uchet",
                         "File=12 nothex C:\\Uchet\\prog.exe", "Garbage", "Backup=C:\\Uchet\\x"});
  box.write("C:\\Uchet\\Data\\mine.txt", "the user's");

  Result r = uninstall(box, {});
  EXPECT_EQ(r.code, 3) << text::join(r.out, "\n");
  const std::vector<std::string> expected{
      "Строка 23 манифеста не разобрана: File=12 nothex C:\\Uchet\\prog.exe",
      "Строка 24 манифеста не разобрана: Garbage",
      "Строка 25 манифеста не разобрана: Backup=C:\\Uchet\\x",
      "Путь вне дисков установки не тронут: " + native,
      "Путь вне дисков установки не тронут: Q:\\precious.txt",
      "Путь вне дисков установки не тронут: " + (outside / "empty").string(),
      "Путь вне дисков установки не тронут: \\Uchet",
      "Удалён файл C:\\Uchet\\prog.exe",
      "Каталог C:\\Uchet\\Data не пуст и оставлен",
      "Каталог C:\\Uchet не пуст и оставлен"};
  for (const std::string& line : expected)
    EXPECT_NE(std::find(r.out.begin(), r.out.end(), line), r.out.end()) << line;
  EXPECT_TRUE(std::filesystem::exists(outside / "precious.txt"));
  EXPECT_TRUE(std::filesystem::exists(outside / "empty"));
  EXPECT_EQ(box.read("C:\\Uchet\\Data\\mine.txt"), "the user's");
  EXPECT_FALSE(box.fs.exists("C:\\Uchet\\Data\\a.db"));
  EXPECT_EQ(r.out.back(), "Количество ошибок: 9");
}

TEST(Uninstall, ExitCodes) {
  struct Case {
    const char* what;
    std::function<void(SetupSandbox&)> prepare;
    std::vector<std::string> args;
    int code;
    std::string err;
    bool removed = false;
  } cases[] = {
      {"an installation that left only its .iu list",
       [](SetupSandbox& box) { box.fs.removeFile("C:\\Uchet\\prog.iu.manifest"); },
       {},
       1,
       "Установка записала только список установленных файлов C:\\Uchet\\prog.iu, без "
       "манифеста prog.iu.manifest: удалить её по этому списку нельзя.\n"},
      {"several installations in one folder",
       [](SetupSandbox& box) { box.write("C:\\Uchet\\other.iu.manifest", ""); },
       {},
       2,
       "setup: several installations in C:\\Uchet (other.iu.manifest, prog.iu.manifest): "
       "choose one with --script (setup --help shows the usage)\n"},
      {"--script chooses one of them (the other keeps the folder)",
       [](SetupSandbox& box) { box.write("C:\\Uchet\\other.iu.manifest", ""); },
       {"--script", "prog.isr"},
       3,
       "",
       true},
      {"a folder that is not there",
       [](SetupSandbox&) {},
       {"--dir", "C:\\Gone"},
       1,
       "Каталог C:\\Gone не найден.\n"},
      {"an unknown option", [](SetupSandbox&) {}, {"--all"}, 2, "setup: unknown option --all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupSandbox box;
    box.script(fullScript());
    payload(box);
    installOnce(box);
    c.prepare(box);
    Result r = uninstall(box, c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    EXPECT_EQ(box.fs.exists("C:\\Uchet\\prog.exe"), !c.removed);
  }
}

// The journal of an installation ended half-way, written by hand: a file written where there
// was none goes with its partial file; a file replaced after its old version was moved aside
// gives way to the old version; one whose old version was not moved yet stays; a last line
// cut short by a power cut is left out.
TEST(Uninstall, UndoesAnInstallationEndedHalfWayByItsJournal) {
  SetupSandbox box;
  box.write("C:\\Uchet\\new.exe", "written");
  box.write("C:\\Uchet\\.new.dll.klonar-part", "half");
  box.write("C:\\Uchet\\moved.exe", "new version");
  box.write("C:\\Uchet\\Bak\\moved.exe", "old version");
  box.write("C:\\Uchet\\kept.exe", "old, not moved yet");
  box.write("C:\\Uchet\\.kept.exe.klonar-part", "half of the new");
  const std::vector<std::string> journal{"; journal",
                                         "Folder=C:\\Uchet\\Bak",
                                         "Writing=C:\\Uchet\\new.exe",
                                         "Writing=C:\\Uchet\\new.dll",
                                         "Replacing=C:\\Uchet\\moved.exe",
                                         "Backup=C:\\Uchet\\moved.exe",
                                         "BackupTo=C:\\Uchet\\Bak\\moved.exe",
                                         "Replacing=C:\\Uchet\\kept.exe",
                                         "Backup=C:\\Uchet\\kept.exe",
                                         "BackupTo=C:\\Uchet\\Bak\\kept.exe"};
  std::string bytes;
  for (const std::string& l : journal)
    bytes += text::toCp1251(l) + "\r\n";
  ASSERT_TRUE(box.fs.writeFile("C:\\Uchet\\prog.iu.journal", bytes + "File=12 ab"));

  Result r = uninstall(box, {});
  EXPECT_EQ(r.code, 0) << text::join(r.out, "\n") << r.err;
  EXPECT_EQ(r.out.front(), "Отмена прерванной установки по журналу C:\\Uchet\\prog.iu.journal");
  EXPECT_FALSE(box.fs.exists("C:\\Uchet\\new.exe"));
  EXPECT_FALSE(box.fs.exists("C:\\Uchet\\.new.dll.klonar-part"));
  EXPECT_EQ(box.read("C:\\Uchet\\moved.exe"), "old version");
  EXPECT_EQ(box.read("C:\\Uchet\\kept.exe"), "old, not moved yet");
  EXPECT_FALSE(box.fs.exists("C:\\Uchet\\.kept.exe.klonar-part"));
  EXPECT_FALSE(box.fs.exists("C:\\Uchet\\Bak"));
  EXPECT_FALSE(box.fs.exists("C:\\Uchet\\prog.iu.journal"));
}
