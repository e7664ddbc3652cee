#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "base/Error.h"
#include "base/Text.h"
#include "designer/InstallerBuilder.h"
#include "designer/ProjectSelector.h"
#include "designer/SetupProjects.h"
#include "framework/Events.h"
#include "framework/ScriptedPrompter.h"
#include "framework/TextLog.h"
#include "install_common/ScriptReader.h"
#include "platform/TempDriveFileSystem.h"
#include "shell/MetadataSchema.h"
#include "support/ScriptFixtures.h"
#include "support/TempDatabase.h"
#include "support/TestPaths.h"

using namespace klonar;
using namespace klonar::designer;
using klonar::test::TempDatabase;
using Lines = std::vector<std::string>;

namespace {

// The selection window: counts its showings and confirms (after choosing the first
// project) or cancels.
struct Selector : ProjectSelector {
  bool confirm = true;
  int shown = 0;
  bool selectProject(SetupProjects& setup) override {
    ++shown;
    setup.openProjects("PROJECTID");
    return confirm;
  }
};

// Counts the per-file bar's positions and the breathing points.
struct Log : framework::TextLog {
  int fileSteps = 0;
  void setFileProgress(std::int64_t position, std::int64_t max) override {
    ++fileSteps;
    TextLog::setFileProgress(position, max);
  }
};

// Counts the breathing points; with abortAt, the command is ended at that one, as a stop
// ends it at its next safe point.
struct CountingEvents : framework::Events {
  int calls = 0;
  int abortAt = 0;
  void processEvents() override {
    if (++calls == abortAt) throw Abort();
  }
};

class Builder : public ::testing::Test {
 protected:
  Builder()
      : db(shell::MetadataSchema::statements()),
        conn(db.connect()),
        builder(*conn, fs, prompter, events) {
    builder.setDesignerFolder("C:\\Klonar");
    builder.setProjectSelector(&selector);
    sql("insert into PROJECT (PROJECTID, NAMEPROJECT, PROJECTFILENAME) values (1, 'Демо', 'demo')");
  }

  void sql(const std::string& statement) { db.execute({statement}); }
  void put(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(fs.createDirectories(path.substr(0, path.rfind('\\'))));
    ASSERT_TRUE(fs.writeFile(path, bytes));
  }
  BuildResult build() {
    if (!builder.projectSelected()) builder.dmSetup().selectProject(1);
    return builder.buildInstaller(log);
  }
  // The script's lines, decoded; checks the CR LF ends on the way.
  Lines script(const std::string& path = "C:\\Klonar\\Installs\\demo.isr") {
    std::string bytes = fs.readFile(path).value_or("");
    EXPECT_TRUE(text::endsWith(bytes, "\r\n"));
    EXPECT_EQ(text::replaceAll(bytes, "\r\n", "").find_first_of("\r\n"), std::string::npos);
    Lines lines = text::splitLines(bytes);
    for (std::string& l : lines)
      l = text::fromCp1251(l);
    return lines;
  }
  // Every file and folder of the sandbox, relative to its C: folder.
  std::set<std::string> sandbox() {
    std::set<std::string> all;
    for (auto& e : std::filesystem::recursive_directory_iterator(fs.root()))
      all.insert(std::filesystem::relative(e.path(), fs.root()).string());
    return all;
  }

  TempDatabase db;
  std::unique_ptr<db::Connection> conn;
  platform::TempDriveFileSystem fs;
  framework::ScriptedPrompter prompter;
  CountingEvents events;
  Log log;
  Selector selector;
  InstallerBuilder builder;
};

}  // namespace

TEST_F(Builder, AProjectWithoutRowsGivesOnlyTheHeaders) {
  BuildResult r = build();
  EXPECT_EQ(r.status, BuildResult::Status::Saved);
  EXPECT_EQ(r.scriptPath, "C:\\Klonar\\Installs\\demo.isr");
  EXPECT_EQ(r.payloadFolder, "C:\\Klonar\\Installs\\");
  EXPECT_EQ(log.texts(),
            (Lines{"==== Начало создания инсталляции ====", "Создание основной информации",
                   "Установка каталогов инсталляциия:", "Копирование файлов:",
                   "Копируем файлы модулей", "", "Указание диалогов", "Создание ini-файлов:",
                   "==== Конец создания инсталляции ====", "Количество ошибок: 0"}));
  EXPECT_EQ(log.lines().back().style, framework::kBold);
  EXPECT_EQ(log.style(), framework::kPlain);
  EXPECT_EQ(r.errorCount, 0);
  EXPECT_EQ(script(), test::scriptFixture("empty_project.isr"));
  EXPECT_EQ(sandbox(),
            (std::set<std::string>{"Klonar", "Klonar/Installs", "Klonar/Installs/demo.isr",
                                   "Klonar/Installs/demo.sha256"}));
  EXPECT_EQ(r.checksumsPath, "C:\\Klonar\\Installs\\demo.sha256");
  EXPECT_EQ(fs.readFile(r.checksumsPath), "");
  EXPECT_FALSE(log.barsVisible());
  EXPECT_EQ(log.overallMax(), 0);
  EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(Builder, CopiesThePayloadAndWritesEverySection) {
  put("C:\\work\\bin\\prog.exe", std::string(20000, 'p'));
  put("C:\\work\\lib\\gds32.dll", "gds");
  put("C:\\work\\Help\\index.htm", "help");
  put("C:\\work\\Help\\img\\logo.png", "png");
  put("C:\\work\\Data\\demo.gdb", "db");
  sql("insert into GENERALINFO (PROJECTID, AUTHOR, SUBJECT, PRODUCTNAME, PRODUCTVERSION, "
      "DEFAULTINSTALLDIR, SUPPORTEMAIL, INSTALLLOCATION) values (1, 'Иванов', 'Подпись', "
      "'Демо', '1.0', 'Demo', 'help@demo', 'Install\\Demo')");
  for (const char* s : {
           "insert into GROUPSETUP values (1, 1, 'Программа', 'Y', 'Y')",
           "insert into GROUPSETUP values (2, 1, 'Справка', 'N', null)",
           "insert into TYPEDIRINST values (1, 'Файл', 'exe', 'Y')",
           "insert into TYPEDIRINST values (2, 'Каталог', '', 'N')",
           "insert into TYPEDIRINST values (3, 'База', 'gdb', 'Y')",
           "insert into COPYFILES values (1, 1, 1, 'C:\\work\\bin\\prog.exe', '{INSTALLDIR}', 1)",
           "insert into COPYFILES values (2, 1, 2, 'C:\\work\\Help', '{INSTALLDIR}\\Doc', 2)",
           "insert into COPYFILES values (1, 1, 3, 'C:\\work\\Data\\', '{DB}', 2)",
           "insert into COPYFILES values (1, 1, 4, 'C:\\work\\bin\\prog.exe', '', 1)",
           "insert into DIRECTORYINST values ('{INSTALLDIR}', 1, 2, 'Папка программы', "
           "'{INSTALLDIR}')",
           "insert into DIRECTORYINST values ('{DB}', 1, 3, 'База данных', "
           "'{INTERBASEDIR}\\demo.gdb')",
           "insert into DIRECTORYINST values ('{NOTYPE}', 1, null, 'Без типа', 'x')",
           "insert into MODULES values (1, 'Клиент', null)",
           "insert into FILESMODULE values (1, 1, 'C:\\work\\lib\\gds32.dll')",
           "insert into SETSMODULS values (1, 1, 1)",
           "insert into DIALOGS values (1, 'Приветствие')",
           "insert into SETUPDIALOGS values (1, 1)",
           "insert into SETUPDIALOGS values (1, 6)",
           "insert into FOLDERSMENU values (1, 1, '{Demo menu}', '{Program menu}\\Демо')",
           "insert into SHUTCUTS values (1, 1, 1, '{Demo menu}\\Демо', 'не экспортируется', "
           "'{INSTALLDIR}\\prog.exe')",
           "insert into INIFILES values (1, 1, 1, 'Path={DB}' || ascii_char(13) || ascii_char(10) "
           "|| 'Имя=Демо', '{INSTALLDIR}\\prog.ini')",
       })
    sql(s);

  BuildResult r = build();
  ASSERT_EQ(r.status, BuildResult::Status::Saved);
  EXPECT_EQ(r.failedRows, 0);
  const std::string payload = "C:\\Klonar\\Installs\\Install\\Demo\\";
  EXPECT_EQ(r.payloadFolder, payload);
  EXPECT_EQ(log.texts(), (Lines{
                             "==== Начало создания инсталляции ====",
                             "Создание основной информации",
                             "Установка каталогов инсталляциия:",
                             "Копирование файлов:",
                             "Копируем файлы модулей",
                             "Создание каталога: " + payload + "Moduls\\",
                             "Копирование файла: C:\\work\\lib\\gds32.dll",
                             "",
                             "Создание каталога: " + payload + "Files\\",
                             "Копирование файла: C:\\work\\bin\\prog.exe",
                             "Копирование файла: C:\\work\\Help",
                             "Копирование каталога: C:\\work\\Help",
                             "Создан каталог: " + payload + "Files\\{INSTALLDIR}\\Doc\\Help\\",
                             "Скопирован файл: C:\\work\\Help\\index.htm",
                             "Копирование каталога: C:\\work\\Help\\img\\",
                             "Создан каталог: " + payload + "Files\\{INSTALLDIR}\\Doc\\Help\\img\\",
                             "Скопирован файл: C:\\work\\Help\\img\\logo.png",
                             "",
                             "Копирование файла: C:\\work\\Data\\",
                             "Копирование каталога: C:\\work\\Data\\",
                             "Создан каталог: " + payload + "Files\\{DB}\\",
                             "Скопирован файл: C:\\work\\Data\\demo.gdb",
                             "",
                             "Копирование файла: C:\\work\\bin\\prog.exe",
                             "Указание диалогов",
                             "Создание ini-файлов:",
                             "ini-файл: {INSTALLDIR}\\prog.ini",
                             "==== Конец создания инсталляции ====",
                             "Количество ошибок: 0",
                         }));
  for (auto [path, content] : std::vector<std::pair<std::string, std::string>>{
           {"Moduls\\gds32.dll", "gds"},
           {"Files\\{INSTALLDIR}\\prog.exe", std::string(20000, 'p')},
           {"Files\\prog.exe", std::string(20000, 'p')},
           {"Files\\{INSTALLDIR}\\Doc\\Help\\img\\logo.png", "png"},
           {"Files\\{DB}\\demo.gdb", "db"},
           {"{INSTALLDIR}\\prog.ini", "Path={DB}\r\n\xC8\xEC\xFF=\xC4\xE5\xEC\xEE"},
       }) {
    SCOPED_TRACE(path);
    EXPECT_EQ(fs.readFile(payload + path).value_or("<missing>"), content);
  }

  Lines s = script();
  Lines expected = test::scriptFixture("demo_project.isr");
  EXPECT_EQ(s, expected);

  // The bars: one overall step per module-file and copy-file row, the per-file bar back
  // at 0; the interface breathed after every section and row.
  EXPECT_EQ(log.overallMax(), 5);
  EXPECT_EQ(log.overall(), 5);
  EXPECT_EQ(log.filePosition(), 0);
  EXPECT_GE(log.fileSteps, 5 * 3);
  EXPECT_FALSE(log.barsVisible());
  EXPECT_GE(events.calls, 7 + 5);

  // A second build overwrites what it copies again and keeps what it no longer copies.
  put("C:\\work\\bin\\prog.exe", "version 2");
  sql("delete from COPYFILES where COPYFILESID = 3");
  ASSERT_TRUE(fs.writeFile("C:\\Klonar\\Installs\\demo.isr", std::string(100000, 'x')));
  ASSERT_EQ(build().status, BuildResult::Status::Saved);
  EXPECT_EQ(fs.readFile(payload + "Files\\prog.exe").value(), "version 2");
  EXPECT_EQ(fs.readFile(payload + "Files\\{DB}\\demo.gdb").value(), "db");
  EXPECT_EQ(script().size(), expected.size() - 4);
  EXPECT_EQ(log.texts().front(), "==== Начало создания инсталляции ====");  // cleared
}

// Every row that cannot be copied says why in Russian and is left out; so is a file a
// folder copy could not make. The build ends with their count and an error box.
TEST_F(Builder, RowsThatFailToCopyAreLoggedAndLeftOut) {
  put("C:\\work\\Программа.exe", "exe");
  put("C:\\work\\Документы\\Отчёт.txt", "txt");
  // A link to nothing: the folder copy cannot read it.
  std::filesystem::create_symlink(fs.native("C:\\work\\nowhere"),
                                  fs.native("C:\\work\\Документы\\Битая.txt"));
  for (const char* s : {
           "insert into GENERALINFO (PROJECTID, INSTALLLOCATION) values (1, 'Install\\Demo')",
           "insert into GROUPSETUP values (1, 1, 'Группа [1]; основная', 'Y', 'N')",
           "insert into TYPEDIRINST values (1, 'Файл', 'exe', 'Y')",
           "insert into TYPEDIRINST values (2, 'Каталог', '', 'N')",
           "insert into MODULES values (1, 'Пустой', null)",
           "insert into SETSMODULS values (1, 1, 1)",
           "insert into COPYFILES values (1, 1, 1, 'C:\\work\\нет.exe', '{INSTALLDIR}', 1)",
           "insert into COPYFILES values (1, 1, 2, 'C:\\work\\Документы', '{INSTALLDIR}', 1)",
           "insert into COPYFILES values (1, 1, 3, 'C:\\work\\Программа.exe', '{INSTALLDIR}', 2)",
           "insert into COPYFILES values (1, 1, 4, 'C:\\work\\Программа.exe', '{A};b', null)",
           "insert into COPYFILES values (1, 1, 5, 'C:\\work\\Программа.exe', '{INSTALLDIR}', 1)",
           "insert into COPYFILES values (1, 1, 6, 'C:\\work\\Документы', '{INSTALLDIR}', 2)",
       })
    sql(s);
  std::set<std::string> before = sandbox();

  BuildResult r = build();
  ASSERT_EQ(r.status, BuildResult::Status::Saved);
  EXPECT_EQ(r.failedRows, 5);
  EXPECT_EQ(r.errorCount, 6);
  const std::string files = "C:\\Klonar\\Installs\\Install\\Demo\\Files\\";
  EXPECT_EQ(log.texts(), (Lines{"==== Начало создания инсталляции ====",
                                "Создание основной информации",
                                "Установка каталогов инсталляциия:",
                                "Копирование файлов:",
                                "Копируем файлы модулей",
                                "Создание каталога: C:\\Klonar\\Installs\\Install\\Demo\\Moduls\\",
                                "Копирование файла: ",
                                "Не задано, что копировать: имя файла пусто",
                                "Файл  не скопирован",
                                "",
                                "Создание каталога: " + files,
                                "Копирование файла: C:\\work\\нет.exe",
                                "Не найден файл C:\\work\\нет.exe",
                                "Файл C:\\work\\нет.exe не скопирован",
                                "Копирование файла: C:\\work\\Документы",
                                "C:\\work\\Документы - это каталог, а строка копирует файл "
                                "(тип строки)",
                                "Файл C:\\work\\Документы не скопирован",
                                "Копирование файла: C:\\work\\Программа.exe",
                                "C:\\work\\Программа.exe - это файл, а строка копирует каталог "
                                "(тип строки)",
                                "Файл C:\\work\\Программа.exe не скопирован",
                                "Копирование файла: C:\\work\\Программа.exe",
                                "C:\\work\\Программа.exe - это файл, а строка копирует каталог "
                                "(тип строки)",
                                "Файл C:\\work\\Программа.exe не скопирован",
                                "Копирование файла: C:\\work\\Программа.exe",
                                "Копирование файла: C:\\work\\Документы",
                                "Копирование каталога: C:\\work\\Документы",
                                "Создан каталог: " + files + "{INSTALLDIR}\\Документы\\",
                                "Ошибка! Не скопирован файл: C:\\work\\Документы\\Битая.txt",
                                "Скопирован файл: C:\\work\\Документы\\Отчёт.txt",
                                "",
                                "Указание диалогов",
                                "Создание ini-файлов:",
                                "==== Конец создания инсталляции ====",
                                "Количество ошибок: 6"}));
  EXPECT_EQ(prompter.shown(),
            Lines{"error: Инсталляция создана с ошибками: 6. Что не скопировано, названо в окне "
                  "«Процесс»; в скрипт это не вошло."});
  // Only the two rows that were copied are in the script; values stand as they were given.
  Lines s = script();
  Lines filesSection(std::find(s.begin(), s.end(), "[Files]"),
                     std::find(s.begin(), s.end(), "[Groups]"));
  EXPECT_EQ(filesSection,
            (Lines{"[Files]", "Source=Files\\{INSTALLDIR}\\Программа.exe", "DestDir={INSTALLDIR}\\",
                   "GroupID=1", "TypeFile=Y", "Source=Files\\{INSTALLDIR}\\Документы",
                   "DestDir={INSTALLDIR}\\", "GroupID=1", "TypeFile=N", ""}));
  EXPECT_NE(std::find(s.begin(), s.end(), "GrouName=Группа [1]; основная"), s.end());
  EXPECT_EQ(std::find(s.begin(), s.end(), "[Moduls]")[1], "");
  EXPECT_EQ(fs.readFile(files + "{INSTALLDIR}\\Документы\\Отчёт.txt").value_or(""), "txt");
  // The reader then applies its rules: the group's name ends its section.
  install::InstallScript read = install::ScriptReader::load(fs, r.scriptPath);
  ASSERT_EQ(read.groups.records.size(), 1u);
  EXPECT_EQ(read.groups.records[0].GrouName, "");

  // Nothing was written outside the installer root (the designer's folder was made as
  // its parent).
  for (const std::string& p : sandbox()) {
    bool inside = p == "Klonar" || text::startsWith(p, "Klonar/Installs");
    EXPECT_TRUE(before.count(p) || inside) << p;
  }
}

TEST_F(Builder, AnInstallerRootThatCannotBeMadeWritesNothing) {
  put("C:\\Klonar", "a file where the designer's folder should be");
  sql("insert into INIFILES values (1, 1, 1, 'x', 'a.ini')");
  std::set<std::string> before = sandbox();
  BuildResult r = build();
  EXPECT_EQ(r.status, BuildResult::Status::RootFailed);
  EXPECT_EQ(prompter.shown(),
            Lines{"error: Не могу создать каталог проекта:C:\\Klonar\\Installs\\"});
  EXPECT_EQ(log.texts(), (Lines{"==== Начало создания инсталляции ====",
                                "==== Конец создания инсталляции ====", "Количество ошибок: 1"}));
  EXPECT_FALSE(log.barsVisible());
  EXPECT_EQ(sandbox(), before);
}

// A designer folder and sources given natively: every path of the log and of the messages
// is written natively too, never joined to the script's "\" parts.
TEST_F(Builder, NativeFoldersAreShownNativelyThroughout) {
  const std::string root = fs.root().string();
  put("C:\\src\\lib\\gds32.dll", "gds");
  put("C:\\src\\Help\\index.htm", "help");
  sql("insert into GENERALINFO (PROJECTID, DEFAULTINSTALLDIR, INSTALLLOCATION) values (1, "
      "'Demo', 'Install\\Demo')");
  for (const std::string& s : {
           std::string("insert into TYPEDIRINST values (2, 'Каталог', '', 'N')"),
           "insert into COPYFILES values (1, 1, 1, '" + root + "/src/Help', '{INSTALLDIR}', 2)",
           "insert into COPYFILES values (1, 1, 2, '" + root + "/src/gone', '{INSTALLDIR}', 2)",
           std::string("insert into MODULES values (1, 'Клиент', null)"),
           "insert into FILESMODULE values (1, 1, '" + root + "/src/lib/gds32.dll')",
           std::string("insert into SETSMODULS values (1, 1, 1)"),
       })
    sql(s);
  builder.setDesignerFolder(root + "/designer");
  build();
  const std::string payload = root + "/designer/Installs/Install/Demo/";
  const Lines expected{"Создание каталога: " + payload + "Moduls/",
                       "Копирование файла: " + root + "/src/lib/gds32.dll",
                       "Создание каталога: " + payload + "Files/",
                       "Копирование каталога: " + root + "/src/Help",
                       "Создан каталог: " + payload + "Files/{INSTALLDIR}/Help/",
                       "Скопирован файл: " + root + "/src/Help/index.htm",
                       "FileError: Cannot open folder " + root + "/src/gone.",
                       "Файл " + root + "/src/gone не скопирован"};
  for (const std::string& line : expected)
    EXPECT_NE(std::find(log.texts().begin(), log.texts().end(), line), log.texts().end()) << line;
  for (const std::string& line : log.texts())
    EXPECT_EQ(line.find('\\'), std::string::npos) << line;

  put("C:\\afile", "a file where the designer's folder should be");
  builder.setDesignerFolder(root + "/afile");
  prompter.clearShown();
  build();
  EXPECT_EQ(prompter.shown(),
            Lines{"error: Не могу создать каталог проекта:" + root + "/afile/Installs/"});
}

TEST_F(Builder, WithoutAProjectTheSelectionDecides) {
  selector.confirm = false;
  EXPECT_EQ(builder.buildInstaller(log).status, BuildResult::Status::NotSelected);
  EXPECT_EQ(prompter.shown(), Lines{"error: Не выбран проект"});
  EXPECT_EQ(selector.shown, 1);
  EXPECT_EQ(log.texts(), Lines{"==== Начало создания инсталляции ===="});
  EXPECT_TRUE(log.barsVisible());  // no end line, the bars stay shown
  EXPECT_FALSE(fs.exists("C:\\Klonar"));

  // The selection made there counts from now on: the guard lets the windows open.
  EXPECT_TRUE(builder.projectSelected());
  EXPECT_TRUE(builder.requireProject());
  EXPECT_EQ(selector.shown, 1);
}

TEST_F(Builder, AConfirmedSelectionRunsTheWholeBuild) {
  EXPECT_EQ(builder.buildInstaller(log).status, BuildResult::Status::Saved);
  EXPECT_EQ(selector.shown, 1);
  EXPECT_EQ(prompter.shown(), Lines{"error: Не выбран проект"});
  EXPECT_EQ(log.texts().front(), "==== Начало создания инсталляции ====");
  EXPECT_EQ(log.texts().back(), "Количество ошибок: 0");
  EXPECT_EQ(log.texts().size(), 10u);
  EXPECT_EQ(script(), test::scriptFixture("empty_project.isr"));
}

TEST_F(Builder, TheGuardAsksForAProjectOnce) {
  selector.confirm = false;
  EXPECT_FALSE(builder.requireProject());
  EXPECT_EQ(prompter.shown(), Lines{"error: Не выбран проект"});
  prompter.clearShown();
  EXPECT_TRUE(builder.requireProject());  // the list is open now
  EXPECT_TRUE(prompter.shown().empty());
}

// The script is named after the project, ".isr" added to a name without extension; a
// project without a name is refused in Russian before anything is written.
TEST_F(Builder, TheScriptIsNamedAfterTheProject) {
  struct Case {
    const char *name, *file;
  } cases[] = {{"demo", "demo.isr"}, {"setup.isr", "setup.isr"}, {"readme.txt", "readme.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sql(std::string("update PROJECT set PROJECTFILENAME = '") + c.name + "'");
    builder.dmSetup().openProjects();
    BuildResult r = build();
    EXPECT_EQ(r.scriptPath, std::string("C:\\Klonar\\Installs\\") + c.file);
    EXPECT_EQ(script(r.scriptPath), test::scriptFixture("empty_project.isr"));
  }

  std::set<std::string> before = sandbox();
  for (const char* name : {"", "  "}) {
    SCOPED_TRACE(std::string("'") + name + "'");
    prompter.clearShown();
    sql(std::string("update PROJECT set PROJECTFILENAME = '") + name + "'");
    builder.dmSetup().openProjects();
    BuildResult r = build();
    EXPECT_EQ(r.status, BuildResult::Status::NoFileName);
    const std::string why =
        "У проекта не задано название файла инсталляции: укажите его в окне «Выбор проекта» "
        "(колонка «Название файла»)";
    EXPECT_EQ(prompter.shown(), Lines{"error: " + why});
    EXPECT_EQ(log.texts(), (Lines{"==== Начало создания инсталляции ====", why,
                                  "==== Конец создания инсталляции ====", "Количество ошибок: 1"}));
    EXPECT_EQ(sandbox(), before);
  }
}

TEST_F(Builder, StoringAnIniTemplateThatFailsEndsTheBuild) {
  sql("insert into INIFILES values (1, 1, 1, 'x', null)");
  try {
    build();
    FAIL() << "built";
  } catch (const Error& e) {
    EXPECT_EQ(e.text(), "FileError: Cannot create file C:\\Klonar\\Installs\\.");
  }
  EXPECT_FALSE(fs.exists("C:\\Klonar\\Installs\\demo.isr"));
  EXPECT_EQ(log.texts().back(), "ini-файл: ");
  EXPECT_TRUE(log.barsVisible());
  EXPECT_FALSE(builder.building());
}

// A build ended while the workers still hash what it copied writes no checksum list and
// leaves the builder ready: the next build lists its payload as sha256sum checks it.
TEST_F(Builder, ABuildEndedHalfWayWritesNoChecksumList) {
  std::string big(3 * 1024 * 1024 + 5, '\0');
  for (size_t i = 0; i < big.size(); ++i)
    big[i] = static_cast<char>(i * 13 + (i >> 12));
  put("C:\\work\\big.bin", big);
  for (int i = 0; i < 40; ++i)
    put("C:\\work\\Tree\\d" + std::to_string(i % 4) + "\\f" + std::to_string(i),
        std::string(70000 + i, static_cast<char>('a' + i % 26)));
  for (const char* s : {
           "insert into GENERALINFO (PROJECTID, INSTALLLOCATION) values (1, 'Install\\Demo')",
           "insert into GROUPSETUP values (1, 1, 'Программа', 'Y', 'Y')",
           "insert into TYPEDIRINST values (1, 'Файл', '', 'Y')",
           "insert into TYPEDIRINST values (2, 'Каталог', '', 'N')",
           "insert into COPYFILES values (1, 1, 1, 'C:\\work\\big.bin', '{INSTALLDIR}', 1)",
           "insert into COPYFILES values (1, 1, 2, 'C:\\work\\Tree', '{INSTALLDIR}', 2)",
       })
    sql(s);
  const std::string list = "C:\\Klonar\\Installs\\demo.sha256";

  // Within the folder's copy: after the large file and a few of the small ones.
  events.abortAt = 8;
  EXPECT_THROW(build(), Abort);
  EXPECT_FALSE(fs.exists(list));
  EXPECT_TRUE(fs.exists("C:\\Klonar\\Installs\\Install\\Demo\\Files\\{INSTALLDIR}\\big.bin"));

  events.abortAt = 0;
  BuildResult r = build();
  ASSERT_EQ(r.status, BuildResult::Status::Saved);
  EXPECT_EQ(r.checksumsPath, list);
  std::string text = fs.readFile(list).value_or("");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 41);
  std::string out;
  EXPECT_EQ(test::runCommand("cd '" + fs.native("C:\\Klonar\\Installs").string() +
                                 "' && sha256sum --quiet -c demo.sha256",
                             &out, true),
            0)
      << out;
}
