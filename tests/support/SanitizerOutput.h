#pragma once

#include <string>

namespace klonar::test {

// Under `make test-sanitize` (the running test's report folder in KLONAR_SANITIZER_TEST_REPORTS):
// keeps the undefined-behaviour reports found in what a program wrote to its stdout or stderr
// in that folder, where the run's listing finds them even when the test passes. GCC's runtime
// for those reports writes them to the program's stderr only. Elsewhere it does nothing.
void keepSanitizerOutput(const std::string& output, const std::string& program);

}  // namespace klonar::test
