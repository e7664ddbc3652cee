#include <gtest/gtest.h>

#include <map>

#include "base/Error.h"
#include "base/Text.h"
#include "setup/SetupSandbox.h"
#include "support/TestPaths.h"

using namespace klonar;
using namespace klonar::setup;
using namespace klonar::setup::test;

namespace {

std::vector<std::string> fileLines(SetupSandbox& box, const std::string& path) {
  auto t = box.read(path);
  EXPECT_TRUE(t) << path;
  EXPECT_TRUE(!t || text::endsWith(*t, "\r\n")) << path;
  return t ? text::splitLines(*t) : std::vector<std::string>{};
}

std::string lnkTarget(SetupSandbox& box, const std::string& link) {
  std::string out;
  EXPECT_EQ(klonar::test::runCommand("lnkinfo '" + box.fs.native(link).string() + "'", &out), 0);
  size_t at = out.find("Local path");
  if (at == std::string::npos) return "";
  size_t b = out.find(": ", at) + 2;
  return out.substr(b, out.find('\n', b) - b);
}

}  // namespace

TEST(Install, AWholeRunLogsEveryStepAndWritesTheLogTheListTheMenuAndTheIni) {
  SetupSandbox box;
  box.script(fullScript());
  payload(box);
  box.engine().run();
  EXPECT_EQ(box.forms.shown(), (std::vector<std::string>{"directories", "types", "end"}));
  EXPECT_TRUE(box.prompter.shown().empty());
  const std::string p = kPayload;
  // The installation folder is made first, with the record of the installation in it.
  const std::vector<std::string> log{
      "",
      "Создан каталог c:\\Uchet",
      "",
      "Создан каталог C:\\Windows\\System32",
      "",
      "Файл " + p + "Moduls\\gds32.dll скопирован",
      "",
      "Файл " + p + "Files\\{INSTALLDIR}\\prog.exe скопирован",
      "",
      "Копирование каталога: " + p + "Files\\{INSTALLDIR}\\Data",
      "Создан каталог: c:\\Uchet\\Data\\",
      "Скопирован файл: " + p + "Files\\{INSTALLDIR}\\Data\\a.db",
      "Копирование каталога: " + p + "Files\\{INSTALLDIR}\\Data\\sub\\",
      "Создан каталог: c:\\Uchet\\Data\\sub\\",
      "Скопирован файл: " + p + "Files\\{INSTALLDIR}\\Data\\sub\\b.db",
      "Файл " + p + "Files\\{INSTALLDIR}\\Data скопирован",
      "Создана группа меню: {Program menu}\\Учёт",
      "Создан пункт меню: {INSTALLDIR}\\prog.exe",
      "",
      "Сознан Ini-файл: c:\\Uchet\\prog.ini",
      "",
      "Количество ошибок: 0",
  };
  EXPECT_EQ(box.logLines(), log);
  EXPECT_EQ(box.lastLog()->windowEvents(), "show;hide;continue;modal;");
  EXPECT_EQ(box.lastLog()->log().overall(), 3);
  EXPECT_EQ(box.lastLog()->log().overallMax(), 3);
  EXPECT_FALSE(box.lastLog()->log().barsVisible());
  EXPECT_EQ(fileLines(box, "C:\\Uchet\\LogSetupView.txt"), log);
  EXPECT_EQ(
      fileLines(box, "C:\\Uchet\\prog.iu"),
      (std::vector<std::string>{"[Files]", "FilesName=C:\\Windows\\System32\\gds32.dll",
                                "FilesName=c:\\Uchet\\prog.exe", "FilesName=c:\\Uchet\\Data"}));
  EXPECT_EQ(box.read("C:\\Uchet\\prog.exe"), "program v2");
  EXPECT_EQ(box.read("C:\\Windows\\System32\\gds32.dll"), "module v2");
  EXPECT_EQ(box.read("C:\\Uchet\\Data\\sub\\b.db"), "b");
  EXPECT_EQ(box.read("C:\\Uchet\\prog.ini"),
            "[Base]\r\nPath=c:\\Uchet\\Data\\base.gdb\r\nRoot=c:\\Uchet\\\r\n");
  EXPECT_TRUE(box.fs.isDirectory("C:\\Menu\\Programs\\Учёт"));
  EXPECT_EQ(lnkTarget(box, "C:\\Menu\\Programs\\Учёт\\Учёт товаров.lnk"), "c:\\Uchet\\prog.exe");
  EXPECT_FALSE(box.fs.exists("C:\\Uchet\\Bak"));
  EXPECT_EQ(box.restart.requests(), 0);
}

TEST(Install, OldVersionsGoToBakThenBak0KeepingTheirSubfolders) {
  SetupSandbox box;
  box.script(fullScript());
  payload(box);
  box.write(kPayload + "Files\\{INSTALLDIR}\\Data\\base.gdb", "");
  auto s = fullScript();
  add(s, {"[Files]", "Source=Files\\{INSTALLDIR}\\prog.exe", "DestDir={INSTALLDIR}\\", "GroupID=1",
          "TypeFile=Y", "Source=Files\\{INSTALLDIR}\\Data\\a.db", "DestDir={INSTALLDIR}\\Data\\",
          "GroupID=1", "TypeFile=Y"});
  box.script(s);
  box.write("C:\\Uchet\\prog.exe", "program v1");
  box.write("C:\\Uchet\\Data\\a.db", "a v1");

  box.engine().run();
  EXPECT_EQ(box.read("C:\\Uchet\\Bak\\prog.exe"), "program v1");
  EXPECT_EQ(box.read("C:\\Uchet\\Bak\\Data\\a.db"), "a v1");
  EXPECT_EQ(box.read("C:\\Uchet\\prog.exe"), "program v2");
  auto log = box.logLines();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "Старая версия файла c:\\Uchet\\prog.exe перенесена в c:\\Uchet\\Bak\\"),
            log.end());
  EXPECT_NE(
      std::find(log.begin(), log.end(),
                "Старая версия файла c:\\Uchet\\Data\\a.db перенесена в c:\\Uchet\\Bak\\Data\\"),
      log.end());

  box.newEngine().run();
  EXPECT_EQ(box.engine().folders().backup, "c:\\Uchet\\Bak0\\");
  EXPECT_EQ(box.read("C:\\Uchet\\Bak0\\prog.exe"), "program v2");
  EXPECT_EQ(box.read("C:\\Uchet\\Bak\\prog.exe"), "program v1");
  // A module outside the installation folder keeps its folder, without the drive, below
  // the backup.
  log = box.logLines();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "Старая версия файла C:\\Windows\\System32\\gds32.dll перенесена в "
                      "c:\\Uchet\\Bak0\\Windows\\System32\\"),
            log.end());
  EXPECT_EQ(box.read("C:\\Uchet\\Bak0\\Windows\\System32\\gds32.dll"), "module v2");
  EXPECT_EQ(log.back(), "Количество ошибок: 0");
  box.newEngine().run();
  EXPECT_EQ(box.engine().folders().backup, "c:\\Uchet\\Bak1\\");
}

TEST(Install, TheSetupTypeAndTheUserMarksChooseTheFiles) {
  struct Case {
    const char* what;
    SetupType type;
    std::vector<int> unchecked;
    std::vector<std::string> targets;
  } cases[] = {
      {"maximal", SetupType::Maximal, {}, {"c:\\Uchet\\one", "c:\\Uchet\\two", "c:\\Uchet\\three"}},
      {"typical: typical or minimal groups",
       SetupType::Typical,
       {},
       {"c:\\Uchet\\one", "c:\\Uchet\\two"}},
      {"minimal", SetupType::Minimal, {}, {"c:\\Uchet\\one"}},
      {"user-defined: the checked groups",
       SetupType::Custom,
       {1},
       {"c:\\Uchet\\two", "c:\\Uchet\\three"}},
      {"not chosen: modules only", SetupType::None, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupSandbox box;
    auto s = header("6");
    add(s, {"[Files]"});
    int group = 1;
    for (const char* name : {"one", "two", "three"}) {
      add(s, {std::string("Source=Files\\") + name, "DestDir={INSTALLDIR}\\",
              "GroupID=" + std::to_string(group++), "TypeFile=Y"});
      box.write(kPayload + "Files\\" + name, name);
    }
    box.script(s);
    SetupEngine& e = box.load();
    e.showDirectoryPage();
    e.chooseSetupType(c.type);
    for (int g : c.unchecked) {
      ASSERT_TRUE(e.tables().mtGroups.locate("GroupSetupID", db::Value::integer(g)));
      e.tables().mtGroups.edit();
      e.tables().mtGroups.field("Checked").setValue(db::Value::boolean(false));
      e.tables().mtGroups.post();
    }
    e.buildCopyList();
    std::vector<std::string> targets;
    forEachRecord(e.tables().mtSetupInfo,
                  [&] { targets.push_back(fieldText(e.tables().mtSetupInfo, "FileTo")); });
    EXPECT_EQ(targets, c.targets);
  }
}

TEST(Install, TheSummaryListsTheCopyList) {
  SetupSandbox box;
  box.script(fullScript());
  SetupEngine& e = box.load();
  e.showDirectoryPage();
  e.chooseSetupType(SetupType::Maximal);
  e.buildCopyList();
  const std::string p = kPayload;
  EXPECT_EQ(e.summaryLines(), (std::vector<std::string>{
                                  "Копируемая информация:",
                                  "  Копируем каталог из " + p + "Moduls\\gds32.dll",
                                  "           в C:\\Windows\\System32\\",
                                  "  Копируем из " + p + "Files\\{INSTALLDIR}\\prog.exe",
                                  "           в c:\\Uchet\\prog.exe",
                                  "  Копируем каталог из " + p + "Files\\{INSTALLDIR}\\Data",
                                  "           в c:\\Uchet\\Data",
                                  "",
                                  "Всего 3 файлов.",
                              }));
}

// Failures of single entries: boxes that are not counted, log lines that are.
TEST(Install, FailuresOfSingleEntries) {
  struct Case {
    const char* what;
    std::function<void(SetupSandbox&, std::vector<std::string>&)> prepare;
    std::vector<std::string> boxes;
    std::vector<std::string> logged;  // lines that must be in the log, in this order
    int errors;
    std::vector<std::string> installed;
  } cases[] = {
      {"a missing payload file is reported and skipped",
       [](SetupSandbox& box, std::vector<std::string>&) {
         box.fs.removeFile(kPayload + "Files\\{INSTALLDIR}\\prog.exe");
       },
       {"error: Файла в инсталляции не найдено: " + kPayload + "Files\\{INSTALLDIR}\\prog.exe"},
       {},
       0,
       {"FilesName=C:\\Windows\\System32\\gds32.dll", "FilesName=c:\\Uchet\\Data"}},
      {"a file of a missing group is not copied",
       [](SetupSandbox&, std::vector<std::string>& s) {
         add(s, {"[Files]", "Source=Files\\{INSTALLDIR}\\prog.exe", "DestDir={INSTALLDIR}\\",
                 "GroupID=9", "TypeFile=Y", "Source=Files\\{INSTALLDIR}\\Data",
                 "DestDir={INSTALLDIR}\\", "GroupID=2", "TypeFile=N"});
       },
       {"error: Не найдена группа! (В ссылках из файлов)"},
       {},
       0,
       {"FilesName=C:\\Windows\\System32\\gds32.dll", "FilesName=c:\\Uchet\\Data"}},
      {"an empty DestDir copies into the working folder after a counted folder failure",
       [](SetupSandbox&, std::vector<std::string>& s) {
         add(s, {"[Files]", "Source=Files\\{INSTALLDIR}\\prog.exe", "DestDir=", "GroupID=1",
                 "TypeFile=Y", "Source=Files\\{INSTALLDIR}\\Data", "DestDir={INSTALLDIR}\\",
                 "GroupID=2", "TypeFile=N"});
       },
       {},
       {"", "FileError: Invalid path.", "Каталог  не создан", "",
        "Файл " + kPayload + "Files\\{INSTALLDIR}\\prog.exe скопирован"},
       1,
       {"FilesName=C:\\Windows\\System32\\gds32.dll", "FilesName=prog.exe",
        "FilesName=c:\\Uchet\\Data"}},
      {"a read-only target that cannot be moved aside is not overwritten",
       [](SetupSandbox& box, std::vector<std::string>&) {
         box.write("C:\\Uchet\\Bak", "a file where the backup folder would go");
         box.write("C:\\Uchet\\prog.exe", "program v1");
         std::filesystem::permissions(box.fs.native("C:\\Uchet\\prog.exe"),
                                      std::filesystem::perms::owner_read);
       },
       {},
       {"Каталог c:\\Uchet\\Bak\\ не создан",
        "Старую версию файла c:\\Uchet\\prog.exe не могу перенести",
        "Файл " + kPayload + "Files\\{INSTALLDIR}\\prog.exe не скопирован"},
       3,
       {"FilesName=C:\\Windows\\System32\\gds32.dll", "FilesName=c:\\Uchet\\Data"}},
      {"a missing ini template is one counted error",
       [](SetupSandbox& box, std::vector<std::string>& s) {
         box.fs.removeFile(kPayload + "{INSTALLDIR}\\prog.ini");
         add(s, {"[IniFiles]", "GroupID=1", "FileName={INSTALLDIR}\\gone.ini",
                 "ScriptFileName={INSTALLDIR}\\gone.ini", "GroupID=1",
                 "FileName={INSTALLDIR}\\other.ini", "ScriptFileName=other.ini"});
         box.write(kPayload + "other.ini", "x={INSTALLDIR}");
       },
       {},
       {"", "", "Не загрузил файл " + kPayload + "{INSTALLDIR}\\gone.ini для генерации ini-файла",
        "", "Сознан Ini-файл: c:\\Uchet\\other.ini"},
       1,
       {"FilesName=C:\\Windows\\System32\\gds32.dll", "FilesName=c:\\Uchet\\prog.exe",
        "FilesName=c:\\Uchet\\Data"}},
      {"a shortcut whose folder does not exist",
       [](SetupSandbox&, std::vector<std::string>& s) {
         add(s, {"[ShutCutsMenu]", "ShutCutsGroupID=1", "ShutCutName={Desktop}\\Нет\\Учёт",
                 "ShutCutRunFile={INSTALLDIR}\\prog.exe"});
       },
       {},
       {"Не могу создать пункт меню: {INSTALLDIR}\\prog.exe"},
       1,
       {"FilesName=C:\\Windows\\System32\\gds32.dll", "FilesName=c:\\Uchet\\prog.exe",
        "FilesName=c:\\Uchet\\Data"}},
      {"a folder entry whose source is missing fails as a whole",
       [](SetupSandbox& box, std::vector<std::string>&) {
         std::filesystem::remove_all(box.fs.native(kPayload + "Files\\{INSTALLDIR}\\Data"));
       },
       {},
       {"Файл " + kPayload + "Files\\{INSTALLDIR}\\Data не скопирован"},
       1,
       {"FilesName=C:\\Windows\\System32\\gds32.dll", "FilesName=c:\\Uchet\\prog.exe"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupSandbox box;
    payload(box);
    auto s = fullScript();
    c.prepare(box, s);
    box.script(s);
    try {
      box.engine().run();
    } catch (const Error& e) {
      ADD_FAILURE() << e.text();
    }
    EXPECT_EQ(box.prompter.shown(), c.boxes);
    auto log = box.logLines();
    auto at = log.begin();
    for (const std::string& line : c.logged) {
      auto found = std::find(at, log.end(), line);
      EXPECT_NE(found, log.end()) << "missing in order: " << line;
      if (found != log.end()) at = found + 1;
    }
    EXPECT_EQ(box.engine().installErrors(), c.errors);
    EXPECT_EQ(log.back(), "Количество ошибок: " + std::to_string(c.errors));
    auto iu = fileLines(box, "C:\\Uchet\\prog.iu");
    EXPECT_EQ(std::vector<std::string>(iu.begin() + (iu.empty() ? 0 : 1), iu.end()), c.installed);
  }
}

TEST(Install, AnErrorLineIsTheKindAndMessageThenTheFailureOnItsOwnLine) {
  SetupSandbox box;
  payload(box);
  auto s = fullScript();
  box.write("C:\\Uchet\\Bak", "a file");
  box.write("C:\\Uchet\\prog.exe", "v1");
  std::filesystem::permissions(box.fs.native("C:\\Uchet\\prog.exe"),
                               std::filesystem::perms::owner_read);
  box.script(s);
  box.engine().run();
  auto log = box.logLines();
  auto it = std::find(log.begin(), log.end(),
                      "Файл " + kPayload + "Files\\{INSTALLDIR}\\prog.exe не скопирован");
  ASSERT_NE(it, log.end());
  EXPECT_EQ((it - 1)->rfind("FileError: ", 0), 0u) << *(it - 1);
  EXPECT_EQ((it - 1)->back(), '.');
}

TEST(Install, WithoutTheDirectoryPageNothingIsExpandedAndTheLogCannotBeSaved) {
  SetupSandbox box;
  payload(box);
  box.script(fullScript(""));
  try {
    box.engine().run();
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::File);
    EXPECT_NE(e.message().find("{INSTALLDIR}\\LogSetupView.txt"), std::string::npos);
  }
  EXPECT_TRUE(box.forms.shown().empty());
  EXPECT_EQ(box.engine().folders().system, "");
  auto log = box.logLines();
  // The module has an empty destination: the folder and the copy fail.
  EXPECT_EQ(log[1], "FileError: Invalid path.");
  EXPECT_EQ(log[2], "Каталог  не создан");
  EXPECT_EQ(log[5], "Файл " + kPayload + "Moduls\\gds32.dll не скопирован");
}

// Nothing installed needs a restart: it happens only when chosen on the end page and
// confirmed; where it is not allowed one message says so and the run ends as it would.
TEST(Install, TheEndPageRestartsOnlyWhenChosenAndConfirmed) {
  using Choice = SetupForms::EndChoice;
  const std::string question =
      "yesno: Перезагрузить компьютер сейчас?\rНесохранённые данные других программ будут "
      "потеряны.";
  struct Case {
    Choice choice;
    bool allowed;
    framework::Answer answer;
    int requests;
    std::vector<std::string> shown;
  } cases[] = {
      {Choice::RestartLater, true, framework::Answer::Yes, 0, {}},
      {Choice::RestartNow, true, framework::Answer::Yes, 1, {question}},
      {Choice::RestartNow, true, framework::Answer::No, 0, {question}},
      {Choice::RestartNow,
       false,
       framework::Answer::Yes,
       0,
       {"message: Перезагрузить компьютер нельзя: перезагрузка запрещена этому пользователю.\r"
        "Установка завершена, перезагрузите компьютер позже."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.empty() ? "later" : c.shown.front());
    SetupSandbox box;
    payload(box);
    box.script(fullScript());
    box.forms.endChoice = c.choice;
    box.restart.allowed = c.allowed;
    box.prompter.setDefaultAnswer(c.answer);
    box.engine().run();
    EXPECT_EQ(box.restart.requests(), c.requests);
    EXPECT_EQ(box.prompter.shown(), c.shown);
    EXPECT_EQ(box.engine().errorBoxesShown(), 0);
  }
}
