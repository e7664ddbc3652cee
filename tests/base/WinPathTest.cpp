#include <gtest/gtest.h>

#include "base/WinPath.h"

using namespace klonar;

TEST(WinPath, DirectoryForm) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},      {"C:\\Upd", "C:\\Upd\\"}, {"C:\\Upd\\", "C:\\Upd\\"}, {"C:", "C:"},
      {"D", "D:\\"}, {"Tables", "Tables\\"},   {"a/b/", "a/b/"},           {"1", "1\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(winpath::directoryForm(c.in), c.out);
  }
}

TEST(WinPath, NameAndFolderParts) {
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
    const char* ext;
  } cases[] = {
      {"C:\\Prog\\klonar.exe", "klonar.exe", "C:\\Prog\\", ".exe"},
      {"dir/sub/file.tar.gz", "file.tar.gz", "dir/sub/", ".gz"},
      {"C:file", "file", "C:", ""},
      {"plain", "plain", "", ""},
      {"C:\\Prog\\", "", "C:\\Prog\\", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(winpath::namePart(c.path), c.name);
    EXPECT_EQ(winpath::folderPart(c.path), c.folder);
    EXPECT_EQ(winpath::extension(c.path), c.ext);
  }
  EXPECT_EQ(winpath::folderDir("C:\\Prog\\a.txt"), "C:\\Prog");
  EXPECT_EQ(winpath::folderDir("C:\\a.txt"), "C:\\");
  EXPECT_EQ(winpath::changeExtension("C:\\x.y\\klonar.exe", ".dsk"), "C:\\x.y\\klonar.dsk");
  EXPECT_EQ(winpath::changeExtension("C:\\x.y\\klonar", ".psw"), "C:\\x.y\\klonar.psw");
  EXPECT_EQ(winpath::nameWithoutExtension("a\\setup.isr"), "setup");
  EXPECT_TRUE(winpath::endsWithBackslash("a\\"));
  EXPECT_TRUE(winpath::endsWithBackslash("a/"));
  EXPECT_FALSE(winpath::endsWithBackslash("a"));
  EXPECT_EQ(winpath::join("C:\\a", "b"), "C:\\a\\b");
  EXPECT_EQ(winpath::join("C:\\a\\", "b"), "C:\\a\\b");
}

// ".." never climbs above the root, as Windows resolves "C:\..\x" to "C:\x".
TEST(WinPath, ResolveDots) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"\\", ""},
      {"a\\b\\", "a\\b"},
      {"..\\..\\outside\\db", "outside\\db"},
      {"a\\..\\..\\b", "b"},
      {"a/./b//c\\..", "a\\b"},
      {"Bak0\\C:\\Windows", "Bak0\\C:\\Windows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(winpath::resolveDots(c.in), c.out);
  }
}
