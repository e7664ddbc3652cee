#include <gtest/gtest.h>

#include <sstream>

#include "Cli.h"
#include "base/Text.h"
#include "base/Version.h"
#include "platform/LocalFileSystem.h"
#include "platform/TempFolder.h"

using namespace klonar;

namespace {

struct CliRun {
  int code;
  std::string out, err;
};

CliRun run(const std::vector<std::string>& args) {
  std::ostringstream o, e;
  platform::LocalFileSystem fs{platform::MachineProfile()};
  int code = cli::runCli(args, o, e, fs);
  return {code, o.str(), e.str()};
}

const cli::Command& command(const std::string& name) {
  static const auto commands = cli::allCommands();
  for (const auto& c : commands)
    if (c->name() == name) return *c;
  throw std::runtime_error("no command " + name);
}

}  // namespace

TEST(CliUsage, HelpListsTheCommands) {
  CliRun r = run({"--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            "Usage: klonar-cli [GLOBAL OPTIONS] COMMAND [ARGUMENTS] [OPTIONS]");
  for (const auto& c : cli::allCommands())
    EXPECT_NE(r.out.find("\n  " + c->name() + " "), std::string::npos) << c->name();
  EXPECT_NE(r.out.find("  init-metadata PATH "), std::string::npos);
  EXPECT_NE(r.out.find("  --metadata DATABASE "), std::string::npos);
}

// COMMAND --help (and help COMMAND): the synopsis, then every option of the command and
// every global one on a line of its own with its help text.
TEST(CliUsage, CommandHelpShowsEachOptionOnOneLine) {
  for (std::vector<std::string> args : {std::vector<std::string>{"generate", "--help"},
                                        {"help", "generate"},
                                        {"--metadata", "m.fdb", "generate", "--bogus", "-h"}}) {
    SCOPED_TRACE(text::join(args, " "));
    CliRun r = run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<std::string> lines = text::splitLines(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Usage: klonar-cli generate --project ID [OPTIONS]");
    std::vector<cli::OptionSpec> options = command("generate").options();
    for (const cli::OptionSpec& o : cli::globalOptions())
      options.push_back(o);
    for (const cli::OptionSpec& o : options) {
      int found = 0;
      for (const std::string& line : lines)
        if (text::startsWith(line, "  " + o.head() + " ")) {
          ++found;
          EXPECT_TRUE(text::endsWith(line, o.help + (o.required ? " (required)" : ""))) << line;
        }
      EXPECT_EQ(found, 1) << o.name;
    }
  }
  EXPECT_EQ(text::splitLines(run({"triggers", "--help"}).out)[0],
            "Usage: klonar-cli triggers on|off --project ID [OPTIONS]");
}

TEST(CliUsage, VersionComesFromTheBuildAndNamesTheDataFolder) {
  CliRun r = run({"--version"});
  EXPECT_EQ(r.code, 0);
  std::vector<std::string> lines = text::splitLines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_EQ(lines[0], std::string("klonar-cli (Klonar) ") + version());
  EXPECT_TRUE(text::startsWith(lines[1], "Data folder: /")) << lines[1];
}

// Global options stand before the command name or after it; both reach the command.
TEST(CliUsage, GlobalOptionsBeforeAndAfterTheCommand) {
  platform::TempFolder tmp;
  std::string meta = (tmp / "meta.fdb").string();
  ASSERT_EQ(run({"--user", "SYSDBA", "init-metadata", meta}).code, 0);
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--metadata", meta, "--user", "SYSDBA", "show-metadata"},
        {"--metadata=" + meta, "show-metadata", "--user", "SYSDBA"},
        {"show-metadata", "--metadata", meta, "--user=SYSDBA"}}) {
    SCOPED_TRACE(text::join(args, " "));
    CliRun r = run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Metadata database: " + meta);
  }
}

// Every bad argument is found before anything is opened (the metadata database named here
// does not exist, so opening it would end with exit 1): exit 2 and one line on stderr.
TEST(CliUsage, BadUsageExitsTwoWithOneLineBeforeAnythingIsOpened) {
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  } cases[] = {
      {{}, "no command given (klonar-cli --help lists them)"},
      {{"generat"}, "unknown command generat (nearest: generate)"},
      {{"init-metadata"}, "init-metadata takes 1 argument(s): init-metadata PATH"},
      {{"init-metadata", "a", "b"}, "init-metadata takes 1 argument(s): init-metadata PATH"},
      {{"init-metadata", "a", "--usr", "U"}, "unknown option --usr (nearest: --user)"},
      {{"init-metadata", "a", "--user"}, "option --user needs a value"},
      {{"--metadta", "m.fdb", "show-metadata"}, "unknown option --metadta (nearest: --metadata)"},
      {{"--list"}, "option --list needs a value"},
      {{"--project", "1", "generate"}, "option --project goes after the command name"},
      {{"generate", "--projet", "1"}, "unknown option --projet (nearest: --project)"},
      {{"generate", "--proj", "1"}, "unknown option --proj (nearest: --project)"},
      {{"generate"}, "option --project is required"},
      {{"generate", "--project"}, "option --project needs a value"},
      {{"generate", "--project", "-5"}, "option --project needs a number of 0 or more, not -5"},
      {{"generate", "--project", "x1"}, "option --project needs a number of 0 or more, not x1"},
      {{"generate", "--project", "1", "--project", "2"}, "option --project given twice"},
      {{"generate", "--project", "1", "--save-options=yes"},
       "option --save-options takes no value"},
      {{"generate", "--project", "1", "--answer", "perhaps"},
       "option --answer must be one of yes, no, cancel, not perhaps"},
      {{"generate", "--project", "1", "--set", "nope=on"},
       "option --set has no value nope=on (nearest: cbRunScript=on)"},
      {{"generate", "--project", "1", "--set", "cbLock_Index"},
       "option --set has no value cbLock_Index (nearest: cbLock_Index=on)"},
      {{"generate", "--project", "1", "--set", "cbLock_Index=maybe"},
       "option --set has no value cbLock_Index=maybe (nearest: cbLock_Index=on)"},
      {{"generate", "--project", "1", "--source-dialect", "three"},
       "option --source-dialect needs a number of 0 or more, not three"},
      {{"triggers", "maybe", "--project", "1"},
       "triggers: the argument must be one of on, off, not maybe"},
      {{"generators", "frobnicate", "--project", "1"},
       "generators: the argument must be one of create, delete, update, not frobnicate"},
      {{"indexes", "--project", "1"},
       "indexes takes 1 argument(s): indexes on|off --project ID [OPTIONS]"},
      {{"run-script", "--project", "1"}, "option --script is required"},
      {{"export-update", "--project", "1"}, "option --table is required"},
      {{"import-update", "--project", "1"}, "option --table is required"},
      {{"build-installer"}, "option --project is required"},
      {{"copy-table", "--by", "size", "--source-table", "A", "--recipient", "r.fdb",
        "--recipient-table", "B"},
       "option --by must be one of number, name, not size"},
      {{"copy-table", "--by", "name"}, "option --source-table is required"},
  };
  platform::TempFolder tmp;
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--metadata", (tmp / "none.fdb").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(text::join(args, " "));
    CliRun r = run(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "klonar-cli: " + c.reason + "\n");
    EXPECT_EQ(r.out, "");
  }
}

TEST(CliUsage, MissingListFileIsAnError) {
  CliRun r = run({"show-metadata", "--list", "/nonexistent/klonar.ini"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "Error: Не найден файл с списком баз данных.\n");
}
