#include <gtest/gtest.h>

#include <sstream>

#include "Cli.h"
#include "base/Text.h"
#include "platform/TempDriveFileSystem.h"
#include "support/TempDatabase.h"

using namespace klonar;

namespace {

struct LoginRun {
  int code;
  std::string out, err;
};

LoginRun login(platform::FileSystem& fs, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"login", "--list", "C:\\klonar.ini"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::ostringstream out, err;
  int code = cli::runCli(args, out, err, fs);
  return {code, out.str(), err.str()};
}

}  // namespace

TEST(LoginCommand, PrintsTheEntryAndTheUserButNoPassword) {
  test::TempDatabase db;
  platform::TempDriveFileSystem fs;
  ASSERT_TRUE(fs.writeFile("C:\\klonar.ini",
                           text::toCp1251("Демо|" + db.path() +
                                          "|Да|C:\\Root\\|C:\\isc4.gdb|C:\\ini.gdb|музыка|"
                                          "help|main.htm|skins|print.gdb|srv|sys.gdb\r\n")));
  LoginRun r = login(fs, {"--user", "ivan", "--password", "Secret-1", "--rights", "Администратор"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "RootPath=C:\\Root\\\nPathDB=" + db.path() +
                       "\nInterBaseFolder=C:\\isc4.gdb\nIBServerName=srv\n"
                       "MetaDataFileName=print.gdb\nIniDataBase=C:\\ini.gdb\nFoneMusic=музыка\n"
                       "HelpDir=help\nMainHelpFile=main.htm\nSkinFolder=skins\n"
                       "MetaDataSys=sys.gdb\nUserName=ivan\nDBUserName=IVAN\n"
                       "Rights=Администратор\nConnect Ok\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ((r.out + r.err).find("Secret-1"), std::string::npos);
}

TEST(LoginCommand, ARefusedConnectionExitsOneWithTheErrorBox) {
  platform::TempDriveFileSystem fs;
  ASSERT_TRUE(fs.writeFile("C:\\klonar.ini", text::toCp1251("x|C:\\none.fdb|Да\r\n")));
  LoginRun r = login(fs, {"--user", "ivan", "--password", "p"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out.find("Connect Ok"), std::string::npos);
  EXPECT_NE(r.out.find("PathDB=C:\\none.fdb\n"), std::string::npos);
  EXPECT_EQ(r.err.rfind("DatabaseError: ", 0), 0u) << r.err;
  EXPECT_TRUE(text::endsWith(r.err, "\nВозможно, имя пользователя или пароль не правильный.\n"))
      << r.err;

  LoginRun missing = login(fs, {"--list", "C:\\none.ini"});
  EXPECT_EQ(missing.code, 2);  // --list given twice
  std::ostringstream out, err;
  EXPECT_EQ(cli::runCli({"login", "--list", "C:\\none.ini"}, out, err, fs), 1);
  EXPECT_EQ(err.str(), "Не найден файл с списком баз данных\n");
}
