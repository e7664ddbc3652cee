#pragma once

#include <chrono>
#include <functional>

namespace klonar::test {

// Waits until the condition holds; false when it still does not once the timeout has
// passed. For what another process does (a line it prints, a file it writes, what a
// server's monitoring tables show), which nothing in the test is told of: the condition is
// checked again and again, a little less often the longer it takes.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

}  // namespace klonar::test
