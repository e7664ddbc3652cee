// The real klonar-cli as a user starts it: its data folder, what reaches a terminal and
// its bash completion.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TerminalFilter.h"
#include "base/Text.h"
#include "platform/TempFolder.h"
#include "support/TestPaths.h"

using namespace klonar;
namespace fs = std::filesystem;

namespace {

std::string program() {
  return test::binary("klonar-cli").string();
}

struct Outcome {
  int code;
  std::string out;
};

Outcome shell(const std::string& commandLine) {
  Outcome r;
  r.code = test::runCommand(commandLine, &r.out, true);
  return r;
}

// Runs the program with stdout and stderr on a new terminal; what the terminal received,
// with its line ends back to "\n".
Outcome onTerminal(const std::vector<std::string>& args) {
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Outcome r{-1, {}};
  if (pid < 0) return r;
  char buf[4096];
  ssize_t n;
  while ((n = read(master, buf, sizeof buf)) > 0)
    r.out.append(buf, static_cast<size_t>(n));
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = text::replaceAll(r.out, "\r\n", "\n");
  return r;
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace

TEST(CliProgram, VersionNamesTheDataFolderInUse) {
  platform::TempFolder tmp;
  Outcome r = shell("KLONAR_HOME=" + (tmp / "home").string() + " " + program() + " --version");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(text::splitLines(r.out).at(1),
            "Data folder: " + (tmp / "home").string() + " (KLONAR_HOME)");
  r = shell("env -u KLONAR_HOME " + program() + " --version");
  EXPECT_EQ(text::splitLines(r.out).at(1),
            "Data folder: " + test::binary("").parent_path().string() + " (beside the program)");
}

// The commands that use the data folder make it when it is missing; one that cannot be
// made (a file in its way, a folder the user may not write) ends them with one line.
TEST(CliProgram, ADataFolderThatCannotBeMadeEndsTheCommandWithOneLine) {
  platform::TempFolder tmp;
  writeFile(tmp / "file", "x");
  struct Case {
    fs::path home;
    std::string reason;
    bool needsUser;  // rights do not stop root
  } cases[] = {
      {tmp / "file", "Not a directory", false},
      {tmp / "file" / "klonar", "Not a directory", false},
      {tmp / "locked" / "klonar", "Permission denied", true},
  };
  fs::create_directory(tmp / "locked");
  fs::permissions(tmp / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  for (const Case& c : cases) {
    if (c.needsUser && geteuid() == 0) continue;
    for (const char* command : {"show-metadata", "login", "build-installer --project 1"}) {
      SCOPED_TRACE(c.home.string() + " " + command);
      Outcome r = shell("KLONAR_HOME=" + c.home.string() + " " + program() + " " + command +
                        " --user SYSDBA");
      EXPECT_EQ(r.code, 1);
      EXPECT_EQ(r.out, "FileError: Не удаётся создать папку данных " + c.home.string() + ": " +
                           c.reason + ".\n");
    }
  }
  fs::permissions(tmp / "locked", fs::perms::owner_all);

  Outcome r = shell("KLONAR_HOME=" + (tmp / "new/klonar").string() + " " + program() + " login");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Не найден файл с списком баз данных");
  EXPECT_TRUE(fs::is_directory(tmp / "new/klonar"));
}

TEST(CliProgram, TheFilterEscapesControlBytesEvenAcrossWrites) {
  std::ostringstream s;
  {
    cli::TerminalFilter filter(s, s.rdbuf());
    s << "a\x1b"
      << "[31mb";
    s << "\xc2" << std::flush;  // the first byte of U+009B, the rest comes later
    s << "\x9b"
         "c\n";
    s << "Ёж\tok";
  }
  EXPECT_EQ(s.str(), "a\\x1b[31mb\\xc2\\x9bc\nЁж\tok");
}

// Text from a file or a database reaches a terminal with its control bytes escaped, on
// stdout and on stderr; a pipe gets it unchanged.
TEST(CliProgram, ControlBytesAreEscapedOnATerminalOnly) {
  platform::TempFolder tmp;
  std::string list = (tmp / "klonar.ini").string();
  writeFile(list, text::toCp1251("Демо|" + (tmp / "none.fdb").string() +
                                 "|Да|/r\x1b]0;pwned\x07/x|\r\n"));
  Outcome term = onTerminal({program(), "login", "--list", list, "--user", "SYSDBA"});
  EXPECT_EQ(term.code, 1);
  EXPECT_NE(term.out.find("RootPath=/r\\x1b]0;pwned\\x07/x\n"), std::string::npos) << term.out;
  EXPECT_EQ(term.out.find('\x1b'), std::string::npos);

  Outcome pipe = shell(program() + " login --list " + list + " --user SYSDBA");
  EXPECT_NE(pipe.out.find("RootPath=/r\x1b]0;pwned\x07/x\n"), std::string::npos) << pipe.out;

  term = onTerminal({program(), "\x1b[2Jwipe"});
  EXPECT_EQ(term.code, 2);
  EXPECT_EQ(term.out.substr(0, term.out.find(" (")), "klonar-cli: unknown command \\x1b[2Jwipe");
}

// The completion sourced into bash offers what the declarations allow at each place.
TEST(CliProgram, BashCompletionFollowsTheCommandTable) {
  platform::TempFolder tmp;
  fs::create_directories(tmp / "files/sub");
  writeFile(tmp / "files/meta.fdb", "");
  fs::path script = tmp / "completion.bash";
  ASSERT_EQ(shell(program() + " --bash-completion > " + script.string()).code, 0);
  const std::string dir = (tmp / "files").string() + "/";
  struct Case {
    std::string line;  // the words so far; a trailing blank starts an empty word
    std::vector<std::string> offered;
  } cases[] = {
      {"klonar-cli gen", {"generate", "generators"}},
      {"klonar-cli --me", {"--metadata"}},
      {"klonar-cli --metadata m.fdb tri", {"triggers"}},
      {"klonar-cli generate --pro", {"--project"}},
      {"klonar-cli generate --answer ", {"yes", "no", "cancel"}},
      {"klonar-cli generate --answer = c", {"cancel"}},
      {"klonar-cli generate --set cbLock_I", {"cbLock_Index=on", "cbLock_Index=off"}},
      {"klonar-cli triggers ", {"on", "off"}},
      {"klonar-cli triggers on ", {}},
      {"klonar-cli generators --project 1 d", {"delete"}},
      {"klonar-cli copy-table --by ", {"number", "name"}},
      {"klonar-cli generate --project ", {}},
      {"klonar-cli init-metadata " + dir, {dir + "meta.fdb", dir + "sub"}},
      {"klonar-cli build-installer --root " + dir, {dir + "sub"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> words = text::split(c.line, ' ');
    std::string array;
    for (const std::string& w : words)
      array += " '" + w + "'";
    std::string program = "source " + script.string() + "; COMP_WORDS=(" + array +
                          "); COMP_CWORD=" + std::to_string(words.size() - 1) +
                          "; _klonar_cli; printf '%s\\n' \"${COMPREPLY[@]}\" | sort";
    std::ofstream(tmp / "case.sh") << program;
    Outcome r = shell("bash " + (tmp / "case.sh").string());
    std::vector<std::string> offered = c.offered;
    std::sort(offered.begin(), offered.end());
    std::vector<std::string> got;
    for (const std::string& l : text::splitLines(r.out))
      if (!l.empty()) got.push_back(l);
    EXPECT_EQ(got, offered) << r.out;
  }
}
