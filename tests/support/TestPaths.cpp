#include "support/TestPaths.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "support/SanitizerOutput.h"

namespace klonar::test {

std::filesystem::path fixture(const std::string& name) {
  const char* dir = std::getenv("KLONAR_TEST_FIXTURES");
  return std::filesystem::path(dir ? dir : KLONAR_TEST_FIXTURES_DIR) / name;
}

std::filesystem::path binary(const std::string& name) {
  const char* dir = std::getenv("KLONAR_TEST_BIN");
  return std::filesystem::path(dir ? dir : KLONAR_TEST_BIN_DIR) / name;
}

std::string serverInfoFile() {
  const char* path = std::getenv("KLONAR_TEST_SERVER_INFO");
  return path ? path : KLONAR_TEST_SERVER_INFO_FILE;
}

int runCommand(const std::string& commandLine, std::string* output, bool mergeStderr) {
  std::string cmd = commandLine + (mergeStderr ? " 2>&1" : "");
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::array<char, 4096> buf;
  std::string out;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
    out.append(buf.data(), n);
  int status = pclose(p);
  // Without mergeStderr the command's stderr, and any report in it, is the test's own.
  if (mergeStderr) keepSanitizerOutput(out, "command");
  if (output) *output = out;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace klonar::test
