#include <gtest/gtest.h>

#include "base/Error.h"
#include "install_common/CreateShortcut.h"
#include "platform/TempDriveFileSystem.h"
#include "support/TestPaths.h"

using namespace klonar;

namespace {

std::string lnkinfoLine(const std::string& report, const std::string& name) {
  size_t at = report.find("\t" + name);
  if (at == std::string::npos) return "";
  size_t b = report.find(": ", at) + 2;
  return report.substr(b, report.find('\n', b) - b);
}

}  // namespace

TEST(CreateShortcut, EachArgumentLandsInItsPlace) {
  platform::TempDriveFileSystem fs;
  install::createShortcut(fs, "C:\\Prog\\prog.exe", "C:\\prog.lnk", "Программа", "/s",
                          "C:\\Prog\\");
  std::string report;
  ASSERT_EQ(test::runCommand("lnkinfo '" + fs.native("C:\\prog.lnk").string() + "'", &report), 0);
  EXPECT_EQ(lnkinfoLine(report, "Local path"), "C:\\Prog\\prog.exe");
  EXPECT_EQ(lnkinfoLine(report, "Description"), "Программа");
  EXPECT_EQ(lnkinfoLine(report, "Command line arguments"), "/s");
  EXPECT_EQ(lnkinfoLine(report, "Working directory"), "C:\\Prog\\");
  EXPECT_THROW(install::createShortcut(fs, "C:\\p.exe", "C:\\Нет\\p.lnk", "", "", "C:\\"), Error);
}
