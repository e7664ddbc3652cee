#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "platform/RunAndWait.h"
#include "platform/StopSignals.h"
#include "platform/TempFolder.h"

using namespace klonar::platform;

namespace {

std::filesystem::path script(const TempFolder& dir, const std::string& name,
                             const std::string& body) {
  auto path = dir / name;
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

}  // namespace

TEST(RunAndWait, ReturnsTheExitCodeAndKeepsTheInterfaceAlive) {
  TempFolder dir;
  // The program goes on only once the interface was kept alive while it waits: the pump
  // writes into a pipe that the program reads first (giving up, exit 9, after a minute).
  const std::string fifo = (dir / "pumped").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto prog = script(dir, "prog",
                     "timeout 60 head -n 1 '" + fifo +
                         "' > /dev/null || exit 9; echo \"$1|$2\" > out.txt; pwd >> out.txt; "
                         "exit 7");
  ASSERT_TRUE(std::filesystem::create_directory(dir / "work"));
  int pumps = 0;
  bool told = false;
  int code = runAndWait(prog, "first \"second arg\"", dir / "work", WindowState::Normal, [&] {
    ++pumps;
    // Opens only once the program has the pipe open for reading.
    if (int fd = told ? -1 : ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) {
      told = ::write(fd, "go\n", 3) == 3;
      ::close(fd);
    }
    return true;
  });
  EXPECT_EQ(code, 7);
  EXPECT_TRUE(told);
  EXPECT_GT(pumps, 0);
  std::ifstream in(dir / "work" / "out.txt");
  std::string args, pwd;
  std::getline(in, args);
  std::getline(in, pwd);
  EXPECT_EQ(args, "first|second arg");
  EXPECT_EQ(std::filesystem::path(pwd), std::filesystem::canonical(dir / "work"));
}

TEST(RunAndWait, MinusOneWhenTheProgramCannotBeStarted) {
  TempFolder dir;
  std::ofstream(dir / "plain.txt") << "not a program";
  EXPECT_EQ(runAndWait(dir / "missing.exe", "", {}, WindowState::Normal, {}), -1);
  EXPECT_EQ(runAndWait(dir / "plain.txt", "", {}, WindowState::Normal, {}), -1);
  EXPECT_EQ(runAndWait(dir.path(), "", {}, WindowState::Normal, {}), -1);
}

TEST(RunAndWait, StopsWaitingWhenTheApplicationTerminates) {
  TempFolder dir;
  auto prog = script(dir, "slow", "sleep 5");
  EXPECT_EQ(runAndWait(prog, "", {}, WindowState::Hidden, [] { return false; }), kStillActive);
}

TEST(RunAndWait, SplitsParametersAtBlanksOutsideQuotes) {
  EXPECT_EQ(splitParameters("  a  \"b c\" d\"e f\" \"\" "),
            (std::vector<std::string>{"a", "b c", "de f", ""}));
  EXPECT_TRUE(splitParameters("").empty());
}

// The designer and klonar-cli keep Ctrl+C and SIGTERM blocked in their threads; a program
// they start must still end on them (cp reports the mask it runs with).
TEST(RunAndWait, TheProgramGetsTheStopSignalsTheCallerBlocks) {
  TempFolder dir;
  StopSignals stop("");
  std::string status = (dir / "status").string();
  ASSERT_EQ(runAndWait("/bin/cp", "/proc/self/status " + status, {}, WindowState::Normal, {}), 0);
  std::ifstream in(status);
  std::string line;
  while (std::getline(in, line) && line.rfind("SigBlk:", 0) != 0) {
  }
  unsigned long long blocked = std::stoull(line.substr(7), nullptr, 16);
  EXPECT_EQ(blocked & ((1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1))), 0u) << line;
}
