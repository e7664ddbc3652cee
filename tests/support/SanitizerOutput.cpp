#include "support/SanitizerOutput.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace klonar::test {

void keepSanitizerOutput(const std::string& output, const std::string& program) {
  const char* folder = std::getenv("KLONAR_SANITIZER_TEST_REPORTS");
  if (!folder || output.find("runtime error:") == std::string::npos) return;
  static std::atomic<int> kept{0};
  std::string name = std::filesystem::path(program).filename().string();
  std::filesystem::path file =
      std::filesystem::path(folder) / ("report." + (name.empty() ? "output" : name) + "." +
                                       std::to_string(getpid()) + "-" + std::to_string(++kept));
  std::ofstream(file, std::ios::binary) << output;
}

}  // namespace klonar::test
