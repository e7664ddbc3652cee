#include <gtest/gtest.h>

#include <sstream>

#include "Cli.h"
#include "platform/TempDriveFileSystem.h"
#include "shell/MetadataSchema.h"
#include "support/TempDatabase.h"

using namespace klonar;
using klonar::test::TempDatabase;

namespace {

class BuildInstallerCommand : public ::testing::Test {
 protected:
  BuildInstallerCommand() : db(shell::MetadataSchema::statements()) {
    db.execute(
        {"insert into PROJECT (PROJECTID, NAMEPROJECT, PROJECTFILENAME) values "
         "(1, 'Демо', 'demo')",
         "insert into TYPEDIRINST values (1, 'Файл', 'exe', 'Y')",
         "insert into COPYFILES values (1, 1, 1, 'C:\\work\\prog.exe', '{INSTALLDIR}', 1)"});
    fs.createDirectories("C:\\work");
    fs.writeFile("C:\\work\\prog.exe", "exe");
  }
  int run(std::vector<std::string> args) {
    for (const char* a :
         {"--metadata", db.path().c_str(), "--user", "SYSDBA", "--password", "masterkey"})
      args.push_back(a);
    out.str("");
    err.str("");
    return cli::runCli(args, out, err, fs);
  }

  TempDatabase db;
  platform::TempDriveFileSystem fs;
  std::ostringstream out, err;
};

}  // namespace

TEST_F(BuildInstallerCommand, BuildsIntoTheRootAndTellsWhere) {
  ASSERT_EQ(run({"build-installer", "--project", "1", "--root", "C:\\Klonar"}), 0) << err.str();
  std::string native = fs.native("C:\\Klonar\\Installs").string();
  EXPECT_EQ(out.str().rfind("==== Начало создания инсталляции ====\n", 0), 0u);
  EXPECT_NE(out.str().find("Копирование файла: C:\\work\\prog.exe\n"), std::string::npos);
  EXPECT_NE(out.str().find("==== Конец создания инсталляции ====\nКоличество ошибок: 0\nScript: " +
                           native + "/demo.isr\nPayload: " + native + "/\n"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(fs.readFile("C:\\Klonar\\Installs\\Files\\{INSTALLDIR}\\prog.exe").value_or(""), "exe");
}

TEST_F(BuildInstallerCommand, ExitCodes) {
  db.execute({"insert into COPYFILES values (1, 1, 2, 'C:\\work\\missing.exe', '', 1)"});
  EXPECT_EQ(run({"build-installer", "--project", "1", "--root", "C:\\Klonar"}), 3);
  EXPECT_NE(out.str().find("Файл C:\\work\\missing.exe не скопирован\n"), std::string::npos);
  EXPECT_TRUE(fs.exists("C:\\Klonar\\Installs\\demo.isr"));

  EXPECT_EQ(run({"build-installer", "--project", "7", "--root", "C:\\Klonar"}), 1);
  EXPECT_EQ(err.str(), "Error: Проект 7 не найден.\n");

  fs.writeFile("C:\\File", "x");
  EXPECT_EQ(run({"build-installer", "--project", "1", "--root", "C:\\File"}), 1);
  EXPECT_EQ(err.str(), "Не могу создать каталог проекта:C:\\File\\Installs\\\n");

  EXPECT_EQ(run({"build-installer", "--root", "C:\\Klonar"}), 2);
  EXPECT_EQ(run({"build-installer", "--project", "x"}), 2);
}
