#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/RunAndWait.h"
#include "platform/SystemRestart.h"
#include "platform/TempFolder.h"
#include "support/ScopedEnv.h"

using namespace klonar::platform;

namespace {

// PATH is the one folder for the object's life: the stand-ins there are the only programs
// found.
struct OnlyOnPath : klonar::test::ScopedEnv {
  explicit OnlyOnPath(const TempFolder& folder) : ScopedEnv("PATH", folder.path().string()) {}
};

void program(const TempFolder& dir, const std::string& name, const std::string& body) {
  auto path = dir / name;
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

}  // namespace

// The login manager's answer to CanReboot decides; "challenge" means the system will ask
// for a password itself. A missing busctl or a bus that does not answer is a refusal.
TEST(SystemRestart, CanRestartAsTheLoginManagerAnswers) {
  struct Case {
    const char* busctl;  // the stand-in's body; null: none on PATH
    bool can;
    std::string why;
  } cases[] = {
      {"echo 's \"yes\"'", true, ""},
      {"echo 's \"challenge\"'", true, ""},
      {"echo 's \"no\"'", false, "перезагрузка запрещена этому пользователю"},
      {"echo 's \"na\"'", false, "перезагрузка на этой машине недоступна"},
      {"echo 'Failed to connect to bus' >&2; exit 1", false,
       "служба входа в систему (logind) не отвечает"},
      {nullptr, false, "служба входа в систему (logind) не отвечает"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.busctl ? c.busctl : "no busctl");
    TempFolder dir;
    if (c.busctl)
      program(dir, "busctl",
              std::string("echo \"$@\" > ") + (dir / "args").string() + "\n" + c.busctl);
    OnlyOnPath path(dir);
    std::string why;
    EXPECT_EQ(SystemRestart().canRestart(&why), c.can);
    EXPECT_EQ(why, c.why);
    if (c.busctl) {
      std::ifstream in(dir / "args");
      std::string args;
      std::getline(in, args);
      EXPECT_EQ(args,
                "--system --timeout=10 call org.freedesktop.login1 /org/freedesktop/login1 "
                "org.freedesktop.login1.Manager CanReboot");
    }
  }
}

TEST(SystemRestart, RequestRunsSystemctlReboot) {
  struct Case {
    const char* exit;  // the stand-in's exit code; null: no systemctl on PATH
    bool done;
    std::string why;
  } cases[] = {
      {"0", true, ""},
      {"1", false, "systemctl reboot завершилась с кодом 1"},
      {nullptr, false, "программа systemctl не найдена"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exit ? c.exit : "no systemctl");
    TempFolder dir;
    if (c.exit)
      program(dir, "systemctl", "echo \"$@\" >> " + (dir / "calls").string() + "\nexit " + c.exit);
    OnlyOnPath path(dir);
    std::string why;
    EXPECT_EQ(SystemRestart().requestRestart(&why), c.done);
    EXPECT_EQ(why, c.why);
    std::ifstream in(dir / "calls");
    std::string calls((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(calls, c.exit ? "reboot\n" : "");
  }
}

TEST(RunAndRead, ReturnsWhatTheProgramPrintsAndItsExitCode) {
  TempFolder dir;
  program(dir, "prog", "read line; echo \"[$line]\" \"$1\"; echo second; exit 4");
  int code = -1;
  EXPECT_EQ(runAndRead(dir / "prog", {"an arg"}, &code), "[] an arg\nsecond\n");
  EXPECT_EQ(code, 4);
  EXPECT_EQ(runAndRead(dir / "missing", {}, &code), std::nullopt);
  OnlyOnPath path(dir);
  EXPECT_EQ(findProgram("prog"), dir / "prog");
  EXPECT_EQ(findProgram("missing"), std::filesystem::path());
}
