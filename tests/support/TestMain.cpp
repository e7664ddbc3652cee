#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>

namespace {

// In a sanitizer build run by `make test-sanitize` (KLONAR_SANITIZER_REPORTS names a
// folder), the reports of this program and of every program its test starts go to a folder
// named after the test, so that a finding in a child is seen even where its test does not
// look at the child's exit code or output. (This program's own undefined-behaviour reports,
// from a runtime of their own, stay on its stderr and so in the test's output.)
class SanitizerReports : public testing::EmptyTestEventListener {
 public:
  explicit SanitizerReports(std::string root) : root_(std::move(root)) {
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
      if (const char* o = std::getenv(name)) options_.emplace_back(name, o);
  }

  void OnTestStart(const testing::TestInfo& info) override {
    std::string name = std::string(info.test_suite_name()) + "." + info.name();
    for (char& c : name)
      if (c == '/') c = '_';
    std::filesystem::path dir = std::filesystem::path(root_) / name;
    std::filesystem::create_directories(dir);
    std::string prefix = (dir / "report").string();
    __sanitizer_set_report_path(prefix.c_str());
    setenv("KLONAR_SANITIZER_TEST_REPORTS", dir.c_str(), 1);
    for (const auto& [variable, options] : options_)
      setenv(variable.c_str(), (options + ":log_path=" + prefix).c_str(), 1);
  }

 private:
  std::string root_;
  std::vector<std::pair<std::string, std::string>> options_;
};

}  // namespace
#endif

// Tests run offscreen, in the C.UTF-8 locale, whatever the caller's environment says.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("LC_ALL", "C.UTF-8", 1);
  testing::InitGoogleTest(&argc, argv);
#if defined(__SANITIZE_ADDRESS__)
  if (const char* root = std::getenv("KLONAR_SANITIZER_REPORTS"))
    testing::UnitTest::GetInstance()->listeners().Append(new SanitizerReports(root));
#endif
  return RUN_ALL_TESTS();
}
