#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "SilentSetup.h"
#include "base/Text.h"
#include "setup/SetupSandbox.h"

using namespace klonar;
using namespace klonar::setup;
using namespace klonar::setup::test;

namespace {

struct Result {
  int code;
  std::string out, err;
};

Result run(SetupSandbox& box, std::vector<std::string> args) {
  std::ostringstream out, err;
  args.insert(args.begin(), "--silent");
  platform::MachineRegistry registry = [] {
    platform::LinuxDefaults d;
    d.keys[platform::kInterBaseKey].set("RootDirectory", "C:\\Firebird\\");
    d.keys[platform::kShellFoldersKey].set("Programs", "C:\\Menu\\Programs");
    d.systemFolder = "C:\\Windows\\System32";
    return platform::MachineRegistry(platform::MachineProfile(), d);
  }();
  int code = silent::runSilentSetup(args, out, err,
                                    {box.fs, registry, box.restart, "C:\\Setup", "C:\\Setup"});
  return {code, out.str(), err.str()};
}

// Groups 1 and 2, one file each; pages 1, 6, 7 and 9; an entry {INSTALLDIR} and a derived
// entry {DATA}.
void demo(SetupSandbox& box, const std::string& dialogs = "1679") {
  std::vector<std::string> s{"[General Information]", "AppName=Демо", "DefaultCatalogName=Demo",
                             "[Dialogs]"};
  for (char d : dialogs)
    s.push_back(std::string("DialogsID=") + d);
  std::vector<std::string> rest{"[DirectoryInst]",
                                "ValueName={INSTALLDIR}",
                                "DirectoryName={INSTALLDIR}",
                                "IsFile=N",
                                "ValueName={DATA}",
                                "DirectoryName={INSTALLDIR}\\Data",
                                "IsFile=N",
                                "[Groups]",
                                "GroupID=1",
                                "GrouName=Программа",
                                "TypecalSetup=Y",
                                "MinimalSetup=Y",
                                "GroupID=2",
                                "GrouName=Данные",
                                "TypecalSetup=N",
                                "MinimalSetup=N",
                                "[Files]",
                                "Source=Files\\prog.exe",
                                "DestDir={INSTALLDIR}\\",
                                "GroupID=1",
                                "TypeFile=Y",
                                "Source=Files\\data.db",
                                "DestDir={DATA}\\",
                                "GroupID=2",
                                "TypeFile=Y"};
  s.insert(s.end(), rest.begin(), rest.end());
  box.script(s, "demo.isr");
  box.write("C:\\Setup\\Install\\Demo\\Files\\prog.exe", "program");
  box.write("C:\\Setup\\Install\\Demo\\Files\\data.db", "data");
}

}  // namespace

TEST(SilentSetup, InstallsWithTheDefaultsAndPrintsTheLog) {
  SetupSandbox box;
  demo(box);
  Result r = run(box, {});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(box.read("C:\\Demo\\prog.exe"), "program");
  EXPECT_EQ(box.read("C:\\Demo\\Data\\data.db"), "data");
  auto lines = text::splitLines(r.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Количество ошибок: 0");
  EXPECT_EQ(text::splitLines(*box.read("C:\\Demo\\LogSetupView.txt")), lines);
  EXPECT_EQ(text::splitLines(*box.read("C:\\Demo\\demo.iu")),
            (std::vector<std::string>{"[Files]", "FilesName=c:\\Demo\\prog.exe",
                                      "FilesName=c:\\Demo\\Data\\data.db"}));
  EXPECT_EQ(box.restart.requests(), 0);
}

TEST(SilentSetup, TheAnswersChooseTypeGroupsDirectoriesAndRestart) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> present, absent;
    int restarts;
  } cases[] = {
      {{"--type", "minimal"}, {"C:\\Demo\\prog.exe"}, {"C:\\Demo\\Data\\data.db"}, 0},
      {{"--type", "custom", "--groups", "2"},
       {"C:\\Demo\\Data\\data.db"},
       {"C:\\Demo\\prog.exe"},
       0},
      {{"--dir", "{INSTALLDIR}=D:\\Prog", "--restart"},
       {"D:\\Prog\\prog.exe", "D:\\Prog\\LogSetupView.txt", "D:\\Prog\\Data\\data.db"},
       {"C:\\Demo"},
       1},
      {{"--dir", "{INSTALLDIR}=C:\\P", "--dir={DATA}=C:\\P\\D"},
       {"C:\\P\\prog.exe", "C:\\P\\D\\data.db"},
       {},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text::join(c.args, " "));
    SetupSandbox box;
    box.fs.profile().setDrive('D', box.fs.root() / "drive-d");
    std::filesystem::create_directory(box.fs.root() / "drive-d");
    demo(box);
    Result r = run(box, c.args);
    EXPECT_EQ(r.code, 0) << r.err;
    for (const std::string& p : c.present)
      EXPECT_TRUE(box.fs.isFile(p)) << p;
    for (const std::string& p : c.absent)
      EXPECT_FALSE(box.fs.exists(p)) << p;
    EXPECT_EQ(box.restart.requests(), c.restarts);
  }
}

TEST(SilentSetup, ExitCodes) {
  struct Case {
    const char* what;
    std::function<void(SetupSandbox&)> prepare;
    std::vector<std::string> args;
    int code;
    std::string errStart;
  } cases[] = {
      {"counted errors give 3",
       [](SetupSandbox& box) {
         demo(box);
         box.write("C:\\Demo\\Data", "a file where the folder goes");
       },
       {},
       3,
       ""},
      {"a missing payload file's box gives 3 with no error counted",
       [](SetupSandbox& box) {
         demo(box);
         box.fs.removeFile("C:\\Setup\\Install\\Demo\\Files\\data.db");
       },
       {},
       3,
       "Файла в инсталляции не найдено: C:\\Setup\\Install\\Demo\\Files\\data.db\n"},
      {"no script beside the program",
       [](SetupSandbox&) {},
       {},
       1,
       "Файлов установки не найдено!\n"},
      {"a script that cannot be read to its end",
       [](SetupSandbox& box) {
         box.script({"[Dialogs]", "DialogsID=x"});
       },
       {},
       1,
       "ConvertError: "},
      {"several scripts and no --script",
       [](SetupSandbox& box) {
         demo(box);
         box.script({}, "other.isr");
       },
       {},
       2,
       "setup: several scripts beside the program (demo.isr, other.isr)"},
      {"a --script that is not there",
       [](SetupSandbox& box) { demo(box); },
       {"--script", "gone.isr"},
       2,
       "setup: --script: no script gone.isr"},
      {"a bad type", [](SetupSandbox& box) { demo(box); }, {"--type", "all"}, 2, "setup: "},
      {"groups without the custom type",
       [](SetupSandbox& box) { demo(box); },
       {"--groups", "1"},
       2,
       "setup: --groups needs --type custom"},
      {"an unknown group",
       [](SetupSandbox& box) { demo(box); },
       {"--type", "custom", "--groups", "1,7"},
       2,
       "setup: --groups: the script has no group 7"},
      {"an unknown directory entry",
       [](SetupSandbox& box) { demo(box); },
       {"--dir", "{NONE}=C:\\x"},
       2,
       "setup: --dir: the script has no directory entry {NONE}"},
      {"a --dir without the directory page",
       [](SetupSandbox& box) { demo(box, "19"); },
       {"--dir", "{INSTALLDIR}=C:\\x"},
       2,
       "setup: --dir: the script shows no directory page"},
      {"a --type without pages at all",
       [](SetupSandbox& box) { demo(box, ""); },
       {"--type", "minimal"},
       2,
       "setup: --type: the script shows no setup type page"},
      {"an unknown option",
       [](SetupSandbox& box) { demo(box); },
       {"--fast"},
       2,
       "setup: unknown option --fast"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupSandbox box;
    c.prepare(box);
    Result r = run(box, c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart) << r.err;
    if (c.code == 2) {
      EXPECT_FALSE(box.fs.exists("C:\\Demo")) << "installed despite bad usage";
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "not one line: " << r.err;
    }
  }
}

TEST(SilentSetup, QuestionsGoToStderrWithTheGivenAnswer) {
  SetupSandbox box;
  demo(box);
  std::ostringstream out, err;
  platform::LinuxDefaults none;
  none.keys[platform::kShellFoldersKey].set("Programs", "C:\\Menu");
  platform::MachineRegistry registry(platform::MachineProfile(), none);
  int code = silent::runSilentSetup({"--silent", "--answer", "no"}, out, err,
                                    {box.fs, registry, box.restart, "C:\\Setup", "C:\\Setup"});
  // The box that reports the missing server counts as a warning.
  EXPECT_EQ(code, 3);
  EXPECT_EQ(err.str(),
            "InterBase Server не найден.\nНажмите Ok для установки Interbase.\n"
            "Не могу найти InterBase! Завершить установку? [no]\n");
}
