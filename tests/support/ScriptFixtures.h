#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Text.h"
#include "support/TestPaths.h"

namespace klonar::test {

// The lines of an installation script in tests/fixtures/scripts (Windows-1251 with CR LF,
// as the builder writes it), decoded; a file that is missing or empty fails the test.
inline std::vector<std::string> scriptFixture(const std::string& name) {
  std::ifstream in(fixture("scripts/" + name), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(bytes.empty()) << name;
  return text::splitLines(text::fromCp1251(bytes));
}

}  // namespace klonar::test
