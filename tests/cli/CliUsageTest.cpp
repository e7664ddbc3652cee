#include <gtest/gtest.h>

#include <sstream>

#include "Cli.h"
#include "platform/LocalFileSystem.h"

using namespace klonar;

namespace {

int runCli(const std::vector<std::string>& args, std::string* out = nullptr,
           std::string* err = nullptr) {
  std::ostringstream o, e;
  platform::LocalFileSystem fs{platform::MachineProfile()};
  int code = cli::runCli(args, o, e, fs);
  if (out) *out = o.str();
  if (err) *err = e.str();
  return code;
}

}  // namespace

TEST(CliUsage, HelpListsTheCommands) {
  std::string out;
  EXPECT_EQ(runCli({"--help"}, &out), 0);
  EXPECT_NE(out.find("init-metadata PATH"), std::string::npos);
  EXPECT_NE(out.find("--metadata"), std::string::npos);
}

TEST(CliUsage, BadUsageExitsTwoWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command frobnicate"},
      {{"init-metadata"}, "init-metadata takes 1 argument(s)"},
      {{"init-metadata", "a", "b"}, "takes 1 argument(s)"},
      {{"init-metadata", "a", "--bogus"}, "unknown option --bogus"},
      {{"init-metadata", "a", "--user"}, "option --user needs a value"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(runCli(c.args, nullptr, &err), 2) << c.reason;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  }
}

TEST(CliUsage, MissingListFileIsAnError) {
  std::string err;
  EXPECT_EQ(runCli({"show-metadata", "--list", "/nonexistent/klonar.ini"}, nullptr, &err), 1);
  EXPECT_NE(err.find("Не найден файл с списком баз данных"), std::string::npos) << err;
}
