#include <gtest/gtest.h>

#include "base/Error.h"
#include "setup/SetupSandbox.h"
#include "support/ScriptFixtures.h"

using namespace klonar;
using namespace klonar::setup;
using namespace klonar::setup::test;

TEST(LoadScript, ReadsEverySectionOfABuilderScript) {
  SetupSandbox box;
  box.script(klonar::test::scriptFixture("uchet.isr"));  // as the builder writes it
  SetupEngine& e = box.load();
  EXPECT_EQ(e.product().AppName, "Учёт товаров");
  EXPECT_EQ(e.product().AppVersion, "2.1");
  EXPECT_EQ(e.product().DefaultCatalogName, "Uchet");
  EXPECT_EQ(e.product().AppCopyright, "(c) ООО Ромашка");
  EXPECT_EQ(e.product().SupportEMail, "help@romashka.example");
  EXPECT_EQ(e.product().SupportTelefon, "123-45-67");
  EngineTables& dm = e.tables();
  EXPECT_EQ(
      rows(dm.mtDirInst),
      (std::vector<std::string>{
          "ValueName={INSTALLDIR}|LabelNameDir=Каталог программы|DirectoryName={INSTALLDIR}|"
          "Ext=|IsFile=N|RealPath=",
          "ValueName={DB}|LabelNameDir=База данных|DirectoryName={INSTALLDIR}\\Data\\base.gdb|"
          "Ext=gdb|IsFile=Y|RealPath="}));
  EXPECT_EQ(rows(dm.mtModuls), std::vector<std::string>{"Source=Moduls\\gds32.dll"});
  EXPECT_EQ(rows(dm.mtFiles),
            (std::vector<std::string>{
                "Source=Files\\{INSTALLDIR}\\prog.exe|Dest={INSTALLDIR}\\|GroupID=1|IsFile=Y",
                "Source=Files\\{INSTALLDIR}\\Data|Dest={INSTALLDIR}\\|GroupID=2|IsFile=N"}));
  EXPECT_EQ(rows(dm.mtGroups),
            (std::vector<std::string>{
                "GroupSetupName=Программа|GroupSetupID=1|TypycalSetup=Y|MinimalSetup=Y|Checked=Y",
                "GroupSetupName=Данные|GroupSetupID=2|TypycalSetup=Y|MinimalSetup=N|Checked=Y"}));
  EXPECT_EQ(rows(dm.mtDialogs), (std::vector<std::string>{"ID=1", "ID=6"}));
  EXPECT_EQ(rows(dm.mtFoldersMenu),
            std::vector<std::string>{"GroupID=1|ValueName={Uchet}|FolderName={Program menu}\\"
                                     "Учёт|RealFolderName="});
  EXPECT_EQ(rows(dm.mtShutCut),
            std::vector<std::string>{"GroupID=1|ShutCutName={Uchet}\\Учёт товаров|"
                                     "ShutCutRunFile={INSTALLDIR}\\prog.exe"});
  EXPECT_EQ(rows(dm.mtGen_IniFiles),
            std::vector<std::string>{"GroupID=1|IniFileName={INSTALLDIR}\\prog.ini|"
                                     "LocationScript={INSTALLDIR}\\prog.ini"});
  EXPECT_FALSE(dm.mtSetupInfo.isActive());
  EXPECT_FALSE(dm.mtDefDirInst.isActive());
}

// The reading rules on small scripts: each case a script and what one table holds after.
TEST(LoadScript, AppliesTheReadingRules) {
  struct Case {
    const char* what;
    std::vector<std::string> script;
    db::DataSet EngineTables::*table;
    std::vector<std::string> rows;
  } cases[] = {
      {"a header with blanks around it is recognised",
       {"  [Moduls]\t", "Source=a.dll"},
       &EngineTables::mtModuls,
       {"Source=a.dll"}},
      {"a header in other letter case is not: its lines are skipped",
       {"[Moduls]", "Source=a.dll", "[moduls]", "Source=b.dll"},
       &EngineTables::mtModuls,
       {"Source=a.dll"}},
      {"only the first = splits",
       {"[Moduls]", "Source=a=b.dll"},
       &EngineTables::mtModuls,
       {"Source=a=b.dll"}},
      {"blanks around = and a trailing comment go",
       {"[Moduls]", "  Source \t=  x.dll   ; the driver"},
       &EngineTables::mtModuls,
       {"Source=x.dll"}},
      {"keys in the wrong case and lines without = are ignored",
       {"[Moduls]", "source=a.dll", "SOURCE=b.dll", "Source c.dll", "Source=d.dll"},
       &EngineTables::mtModuls,
       {"Source=d.dll"}},
      {"a record without its closing key is stored when the next one opens",
       {"[Groups]", "GroupID=1", "GrouName=A", "TypecalSetup=Y", "GroupID=2", "GrouName=B",
        "MinimalSetup=Y"},
       &EngineTables::mtGroups,
       {"GroupSetupName=A|GroupSetupID=1|TypycalSetup=Y|MinimalSetup=N|Checked=Y",
        "GroupSetupName=B|GroupSetupID=2|TypycalSetup=N|MinimalSetup=Y|Checked=Y"}},
      {"a section that occurs twice keeps its second occurrence",
       {"[Files]", "Source=a", "DestDir=x\\", "GroupID=1", "TypeFile=Y", "[Moduls]", "[Files]",
        "Source=b", "DestDir=y\\", "GroupID=2", "TypeFile=N"},
       &EngineTables::mtFiles,
       {"Source=b|Dest=y\\|GroupID=2|IsFile=N"}},
      {"one-character fields keep the first character",
       {"[Files]", "Source=a", "DestDir=", "GroupID=1", "TypeFile=Yes", "Source=b",
        "TypeFile=  No"},
       &EngineTables::mtFiles,
       {"Source=a|Dest=|GroupID=1|IsFile=Y", "Source=b|Dest=|GroupID=0|IsFile=N"}},
      {"a value longer than its field is cut in characters",
       {"[DirectoryInst]", "ValueName={" + std::string(80, 'X') + "}",
        "LabelNameDir=" +
            [] {
              std::string s;
              for (int i = 0; i < 300; ++i)
                s += "ж";
              return s;
            }(),
        "IsFile=N"},
       &EngineTables::mtDirInst,
       {"ValueName={" + std::string(74, 'X') + "|LabelNameDir=" +
        [] {
          std::string s;
          for (int i = 0; i < 255; ++i)
            s += "ж";
          return s;
        }() +
        "|DirectoryName=|Ext=|IsFile=N|RealPath="}},
      {"a value with both brackets ends the section; the rest is skipped",
       {"[Groups]", "GroupID=1", "GrouName=Сервер [основной]", "MinimalSetup=Y", "GroupID=2",
        "[Moduls]", "Source=m.dll"},
       &EngineTables::mtGroups,
       {"GroupSetupName=|GroupSetupID=1|TypycalSetup=N|MinimalSetup=N|Checked=Y"}},
      {"flags are true only for Y",
       {"[Groups]", "GroupID=7", "TypecalSetup=y", "MinimalSetup= Y "},
       &EngineTables::mtGroups,
       {"GroupSetupName=|GroupSetupID=7|TypycalSetup=N|MinimalSetup=Y|Checked=Y"}},
      {"lines before the first header and of unknown sections are skipped",
       {"Source=x", "[Other]", "Source=y", "[Moduls]", "Source=z"},
       &EngineTables::mtModuls,
       {"Source=z"}},
      {"a truncated script gives fewer records, the open one kept",
       {"[Files]", "Source=a", "DestDir=x\\", "GroupID=1", "TypeFile=Y", "Source=b", "Dest"},
       &EngineTables::mtFiles,
       {"Source=a|Dest=x\\|GroupID=1|IsFile=Y", "Source=b|Dest=|GroupID=0|IsFile="}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupSandbox box;
    box.script(c.script);
    SetupEngine& e = box.load();
    EXPECT_EQ(rows(e.tables().*c.table), c.rows);
  }
}

TEST(LoadScript, GeneralInformationIsClearedAtItsHeaderAndKeysComeInAnyOrder) {
  SetupSandbox box;
  box.script({"[General Information]", "AppVersion=1", "AppName=A", "[General Information]",
              "DefaultCatalogName=D", "AppName=B", "AppName=C"});
  SetupEngine& e = box.load();
  EXPECT_EQ(e.product().AppName, "C");
  EXPECT_EQ(e.product().AppVersion, "");
  EXPECT_EQ(e.product().DefaultCatalogName, "D");
}

TEST(LoadScript, GarbledBytesAreReadWithoutACrash) {
  SetupSandbox box;
  using namespace std::string_literals;
  std::string bytes = "[Moduls]\r\nSource=\x01\x02\xFF\xFE\r\n\x00\x00[\r\n\xC0\xC1=\xC2\r\n";
  bytes += std::string("\0\0\r\r\n[Groups]\nGroupID=3\rGrouName=\xC0\n"s);
  box.fs.writeFile("C:\\Setup\\prog.isr", bytes);
  SetupEngine& e = box.load();
  EXPECT_EQ(recordCount(e.tables().mtModuls), 1);
  EXPECT_EQ(rows(e.tables().mtGroups),
            std::vector<std::string>{
                "GroupSetupName=А|GroupSetupID=3|TypycalSetup=N|MinimalSetup=N|Checked=Y"});
}

// Loading errors end the program: the error leaves the engine and nothing is installed.
TEST(LoadScript, ErrorsThatEndTheProgram) {
  struct Case {
    const char* what;
    std::vector<std::string> script;
    const char* kind;
  } cases[] = {
      {"a DialogsID that is not a number, after valid ones",
       {"[Dialogs]", "DialogsID=1", "DialogsID=6", "DialogsID=шесть"},
       ErrorKind::Convert},
      {"a non-numeric GroupID of a file",
       {"[Files]", "Source=a", "GroupID=1a"},
       ErrorKind::Convert},
      {"a non-numeric GroupID of a group", {"[Groups]", "GroupID="}, ErrorKind::Convert},
      {"a FolderGroupID out of range",
       {"[FoldersMenu]", "FolderGroupID=99999999999"},
       ErrorKind::Convert},
      {"a field key before the first record",
       {"[Files]", "DestDir={INSTALLDIR}\\"},
       ErrorKind::General},
      {"a closing key after the record was stored",
       {"[ShutCutsMenu]", "ShutCutsGroupID=1", "ShutCutRunFile=a", "ShutCutRunFile=b"},
       ErrorKind::General},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupSandbox box;
    std::vector<std::string> script = c.script;
    script.insert(script.begin(), {"[Dialogs]", "DialogsID=1", "[Moduls]", "Source=m.dll"});
    box.script(script);
    box.write("C:\\Setup\\Install\\m.dll", "module");
    try {
      box.engine().run();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.text();
    }
    EXPECT_TRUE(box.forms.shown().empty());
    EXPECT_FALSE(box.fs.exists("C:\\Windows"));
    EXPECT_FALSE(box.engine().hasTables());
  }
}

TEST(SelectScript, FindsTheScriptBesideTheProgramOnly) {
  {
    SetupSandbox box;
    box.workingFolder = "C:\\Media";
    box.write("C:\\Media\\a.isr", "[Dialogs]\r\n");
    box.write("C:\\Setup\\Other\\b.isr", "");
    box.write("C:\\Setup\\readme.txt", "");
    box.engine().run();
    EXPECT_EQ(box.prompter.shown(),
              std::vector<std::string>{"error: Файлов установки не найдено!"});
    EXPECT_TRUE(box.forms.shown().empty());
  }
  {
    SetupSandbox box;
    box.script({"[Dialogs]", "DialogsID=1"}, "Only.ISR");
    SetupEngine& e = box.engine();
    e.createTables();
    EXPECT_EQ(e.selectScript(), "C:\\Setup\\Only.ISR");
    EXPECT_TRUE(box.forms.shown().empty());
  }
}

TEST(SelectScript, SeveralScriptsGoToTheChooser) {
  SetupSandbox box;
  box.script({"[Dialogs]", "DialogsID=1"}, "b.isr");
  box.script({"[Dialogs]", "DialogsID=1"}, "a.isr");
  box.engine().run();  // the chooser is cancelled: nothing more
  EXPECT_EQ(box.forms.shown(), std::vector<std::string>{"chooser"});
  EXPECT_EQ(box.forms.chooserNames, (std::vector<std::string>{"a.isr", "b.isr"}));
  EXPECT_TRUE(box.prompter.shown().empty());

  box.forms.chosenScript = "b.isr";
  SetupEngine& e = box.newEngine();
  e.createTables();
  EXPECT_EQ(e.selectScript(), "C:\\Setup\\b.isr");
}

TEST(LoadScript, AScriptThatCannotBeOpenedIsAFileError) {
  SetupSandbox box;
  SetupEngine& e = box.engine();
  e.createTables();
  try {
    e.loadScript("C:\\Setup\\gone.isr");
    ADD_FAILURE();
  } catch (const Error& err) {
    EXPECT_EQ(err.kind(), ErrorKind::File);
    EXPECT_NE(err.message().find("C:\\Setup\\gone.isr"), std::string::npos);
  }
}
