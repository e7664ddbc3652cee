// A program of its own: the client library puts its signal handlers in place at the
// process's first attachment, which this test must be.
#include <gtest/gtest.h>
#include <ibase.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <unistd.h>

#include "platform/StopSignals.h"
#include "support/TempDatabase.h"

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

TEST(StopSignals, ASignalAfterTheFirstAttachmentIsTheProgramsAlone) {
  ISC_STATUS_ARRAY status = {0};
  ASSERT_EQ(fb_shutdown_callback(status, countShutdown, fb_shut_confirmation, nullptr), 0);
  platform::StopSignals stop("");
  test::TempDatabase db({"create table T (ID integer)"});
  auto c = db.connect();

  kill(getpid(), SIGTERM);
  // The client library's handler would ask for its shutdown from a thread it starts.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  EXPECT_TRUE(platform::StopSignals::requested());
  EXPECT_EQ(gShutdownsAsked.load(), 0);
  c->close();
  EXPECT_EQ(db.scalar("select count(*) from T"), "0");
}

}  // namespace
}  // namespace klonar
