// A program of its own: the client library puts its signal handlers in place at the
// process's first attachment, which this test must be.
#include <gtest/gtest.h>
#include <ibase.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

#include "platform/StopSignals.h"
#include "support/TempDatabase.h"
#include "support/WaitUntil.h"

namespace klonar {
namespace {

std::atomic<int> gShutdownsAsked = 0;

// Counts the shutdowns a signal starts and refuses them, so that a fault here cannot end
// the test program; the one at its exit goes ahead.
int countShutdown(const int reason, const int, void*) {
  if (reason != fb_shutrsn_signal) return 0;
  ++gShutdownsAsked;
  return 1;
}

// Whether the thread waits in sigwait (rt_sigtimedwait) for the signal: for as long as it
// waits, the kernel lets the signals it waits for through its mask.
bool waitsFor(const std::filesystem::path& task, int sig) {
  std::ifstream in(task / "syscall");
  long number = -1;
  std::uintptr_t set = 0;
  in >> number >> std::hex >> set;
  return in && number == SYS_rt_sigtimedwait &&
         sigismember(reinterpret_cast<const sigset_t*>(set), sig) == 1;
}

// The threads of this process (id, name) whose signal mask lets the signal through to a
// handler: those that do not block it and do not wait for it in sigwait.
std::vector<std::string> threadsLettingThrough(int sig) {
  std::vector<std::string> open;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream status(task.path() / "status");
    std::string name;
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("Name:", 0) == 0) name = line.substr(6);
      if (line.rfind("SigBlk:", 0) != 0) continue;
      unsigned long long blocked = std::stoull(line.substr(7), nullptr, 16);
      if (!(blocked & (1ull << (sig - 1))) && !waitsFor(task.path(), sig))
        open.push_back(task.path().filename().string() + " " + name);
    }
  }
  return open;
}

// A process-directed signal is taken once: by the stop thread's sigwait, which raises the
// request, or by a handler on a thread that lets it through, as the client library's
// handler would be (which then asks for its shutdown from a thread of its own, whenever
// that thread runs). The request raised while every thread blocks the signal shows the
// first.
TEST(StopSignals, ASignalAfterTheFirstAttachmentIsTheProgramsAlone) {
  ISC_STATUS_ARRAY status = {0};
  ASSERT_EQ(fb_shutdown_callback(status, countShutdown, fb_shut_confirmation, nullptr), 0);
  platform::StopSignals stop("");
  test::TempDatabase db({"create table T (ID integer)"});
  auto c = db.connect();

  kill(getpid(), SIGTERM);
  ASSERT_TRUE(
      test::waitUntil([] { return platform::StopSignals::requested(); }, std::chrono::seconds(10)));
  EXPECT_EQ(threadsLettingThrough(SIGTERM), std::vector<std::string>{});

  EXPECT_EQ(gShutdownsAsked.load(), 0);
  c->close();
  EXPECT_EQ(db.scalar("select count(*) from T"), "0");
}

}  // namespace
}  // namespace klonar
