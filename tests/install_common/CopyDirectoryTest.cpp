#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "base/Error.h"
#include "framework/Events.h"
#include "framework/TextLog.h"
#include "install_common/CopyDirectory.h"
#include "platform/TempDriveFileSystem.h"

using namespace klonar;
using namespace klonar::install;

namespace {

struct CountingEvents : framework::Events {
  int calls = 0;
  void processEvents() override { ++calls; }
};

class CopyDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"C:\\src\\App\\a.txt", "C:\\src\\App\\b.txt", "C:\\src\\App\\Data\\d.db",
                          "C:\\src\\App\\Data\\Deep\\x.bin", "C:\\src\\App\\Документы\\отчёт.txt"})
      ASSERT_TRUE(fs.createDirectories(std::string(f).substr(0, std::string(f).rfind('\\'))) &&
                  fs.writeFile(f, std::string("content of ") + f));
    ASSERT_TRUE(fs.createDirectories("C:\\src\\App\\Empty"));
    cwd = std::filesystem::current_path();
  }
  void TearDown() override { EXPECT_EQ(std::filesystem::current_path(), cwd); }

  platform::TempDriveFileSystem fs;
  framework::TextLog lines, bar;
  CountingEvents events;
  std::filesystem::path cwd;
};

}  // namespace

TEST_F(CopyDirectoryTest, CopiesTheWholeTreeFilesFirstThenSubFolders) {
  copyDirectory(fs, "C:\\src\\App", "C:\\out\\App", "", lines, &bar, events);
  EXPECT_EQ(lines.texts(), (std::vector<std::string>{
                               "Копирование каталога: C:\\src\\App",
                               "Создан каталог: C:\\out\\App\\",
                               "Скопирован файл: C:\\src\\App\\a.txt",
                               "Скопирован файл: C:\\src\\App\\b.txt",
                               "Копирование каталога: C:\\src\\App\\Data\\",
                               "Создан каталог: C:\\out\\App\\Data\\",
                               "Скопирован файл: C:\\src\\App\\Data\\d.db",
                               "Копирование каталога: C:\\src\\App\\Data\\Deep\\",
                               "Создан каталог: C:\\out\\App\\Data\\Deep\\",
                               "Скопирован файл: C:\\src\\App\\Data\\Deep\\x.bin",
                               "Копирование каталога: C:\\src\\App\\Empty\\",
                               "Создан каталог: C:\\out\\App\\Empty\\",
                               "Копирование каталога: C:\\src\\App\\Документы\\",
                               "Создан каталог: C:\\out\\App\\Документы\\",
                               "Скопирован файл: C:\\src\\App\\Документы\\отчёт.txt",
                           }));
  EXPECT_EQ(fs.readFile("C:\\out\\App\\Data\\Deep\\x.bin").value(),
            "content of C:\\src\\App\\Data\\Deep\\x.bin");
  EXPECT_EQ(fs.readFile("C:\\out\\App\\Документы\\отчёт.txt").value(),
            "content of C:\\src\\App\\Документы\\отчёт.txt");
  EXPECT_TRUE(fs.isDirectory("C:\\out\\App\\Empty"));
  EXPECT_EQ(events.calls, 9);  // once per entry of every folder
  EXPECT_EQ(bar.filePosition(), 0);
  EXPECT_GT(bar.fileMax(), 0);

  // Copied again over itself, a source ending in "\" and a sub-path below the root.
  lines.clear();
  copyDirectory(fs, "C:\\src\\App\\Empty\\", "C:\\out", "App\\Empty", lines, nullptr, events);
  EXPECT_EQ(lines.texts(), (std::vector<std::string>{"Копирование каталога: C:\\src\\App\\Empty\\",
                                                     "Создан каталог: C:\\out\\App\\Empty\\"}));
}

TEST_F(CopyDirectoryTest, AFileThatFailsIsLoggedAndTheCopyGoesOn) {
  ASSERT_TRUE(fs.createDirectories("C:\\out\\App") &&
              fs.writeFile("C:\\out\\App\\a.txt", "read-only"));
  ::chmod(fs.native("C:\\out\\App\\a.txt").c_str(), 0444);
  copyDirectory(fs, "C:\\src\\App\\", "C:\\out\\App\\", "", lines, &bar, events);
  std::vector<std::string> t = lines.texts();
  ASSERT_GE(t.size(), 4u);
  EXPECT_EQ(t[2], "Ошибка! Не скопирован файл: C:\\src\\App\\a.txt");
  EXPECT_EQ(t[3], "Скопирован файл: C:\\src\\App\\b.txt");
  EXPECT_EQ(fs.readFile("C:\\out\\App\\a.txt").value(), "read-only");
  EXPECT_TRUE(fs.exists("C:\\out\\App\\Документы\\отчёт.txt"));

  // A destination that cannot be made: every folder and file says so, nothing is raised.
  ASSERT_TRUE(fs.writeFile("C:\\blocker", "a file"));
  lines.clear();
  copyDirectory(fs, "C:\\src\\App\\Data", "C:\\blocker\\Data", "", lines, &bar, events);
  EXPECT_EQ(lines.texts(), (std::vector<std::string>{
                               "Копирование каталога: C:\\src\\App\\Data",
                               "Ошибка! Не создан каталог: C:\\blocker\\Data\\",
                               "Ошибка! Не скопирован файл: C:\\src\\App\\Data\\d.db",
                               "Копирование каталога: C:\\src\\App\\Data\\Deep\\",
                               "Ошибка! Не создан каталог: C:\\blocker\\Data\\Deep\\",
                               "Ошибка! Не скопирован файл: C:\\src\\App\\Data\\Deep\\x.bin",
                           }));
}

TEST_F(CopyDirectoryTest, OnlyASourceThatCannotBeEnteredIsRaised) {
  for (const char* source : {"C:\\src\\App\\a.txt", "C:\\src\\missing"}) {
    SCOPED_TRACE(source);
    lines.clear();
    try {
      copyDirectory(fs, source, "C:\\out\\x", "", lines, &bar, events);
      FAIL() << "copied";
    } catch (const Error& e) {
      EXPECT_EQ(e.text(), std::string("FileError: Cannot open folder ") + source + ".");
    }
    EXPECT_EQ(lines.texts(),
              std::vector<std::string>{std::string("Копирование каталога: ") + source});
  }
  EXPECT_FALSE(fs.exists("C:\\out\\x"));
}
