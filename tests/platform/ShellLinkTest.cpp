#include <gtest/gtest.h>

#include <map>

#include "base/Error.h"
#include "platform/ShellLink.h"
#include "platform/TempDriveFileSystem.h"
#include "support/TestPaths.h"

using namespace klonar;
using namespace klonar::platform;

namespace {

// The "Name : value" lines of lnkinfo's report on a link file.
std::map<std::string, std::string> lnkinfo(const std::filesystem::path& file) {
  std::string out;
  EXPECT_EQ(test::runCommand("lnkinfo '" + file.string() + "'", &out), 0) << out;
  std::map<std::string, std::string> fields;
  size_t pos = 0;
  while (pos < out.size()) {
    size_t end = out.find('\n', pos);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(pos, end - pos);
    pos = end + 1;
    size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    size_t b = line.find_first_not_of(" \t");
    size_t e = line.find_last_not_of(" \t", colon - 1);
    fields[line.substr(b, e - b + 1)] = line.substr(colon + 2);
  }
  return fields;
}

}  // namespace

TEST(ShellLink, LnkinfoReadsBackTargetFolderArgumentsAndDescription) {
  TempDriveFileSystem fs;
  ASSERT_TRUE(fs.createDirectories("C:\\Menu"));
  struct Case {
    ShellLink link;
    const char* file;
  } cases[] = {
      {{"C:\\Prog\\prog.exe", "", "", "C:\\Prog\\"}, "C:\\Menu\\Prog.lnk"},
      {{"C:\\Программы\\Учёт\\учёт.exe", "-db \"C:\\База\\b.gdb\"", "Учёт товаров",
        "C:\\Программы\\Учёт\\"},
       "C:\\Menu\\Учёт.lnk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    writeShellLink(fs, c.file, c.link);
    auto f = lnkinfo(fs.native(c.file));
    EXPECT_EQ(f["Local path"], c.link.targetPath);
    EXPECT_EQ(f["Working directory"], c.link.workingFolder);
    EXPECT_EQ(f.count("Command line arguments") ? f["Command line arguments"] : "",
              c.link.arguments);
    EXPECT_EQ(f.count("Description") ? f["Description"] : "", c.link.description);
  }
}

TEST(ShellLink, OverwritesAnExistingLink) {
  TempDriveFileSystem fs;
  writeShellLink(fs, "C:\\a.lnk", {"C:\\Old\\old.exe", "", "", "C:\\Old\\"});
  writeShellLink(fs, "C:\\a.lnk", {"C:\\New\\new.exe", "", "", "C:\\New\\"});
  EXPECT_EQ(lnkinfo(fs.native("C:\\a.lnk"))["Local path"], "C:\\New\\new.exe");
}

TEST(ShellLink, FailsLoudlyWhenTheFileCannotBeWritten) {
  TempDriveFileSystem fs;
  ASSERT_TRUE(fs.createDirectories("C:\\Menu\\Folder.lnk"));
  for (const char* file : {"C:\\No such folder\\a.lnk", "C:\\Menu\\Folder.lnk", ""}) {
    SCOPED_TRACE(file);
    try {
      writeShellLink(fs, file, {"C:\\p.exe", "", "", "C:\\"});
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::File);
      EXPECT_NE(e.message().find(file), std::string::npos) << e.message();
    }
  }
  EXPECT_FALSE(fs.exists("C:\\No such folder"));
}
