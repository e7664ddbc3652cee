#include "platform/DataFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/Error.h"
#include "platform/TempFolder.h"

using namespace klonar;
using platform::DataFolder;
namespace fs = std::filesystem;

// Which folder the designer's files live in, from the environment and the program's
// place.
TEST(DataFolder, ChoosesTheEnvironmentThenTheProgramsFolderThenThePerUserOne) {
  struct Case {
    const char* what;
    std::string klonarHome, xdg, home, program;
    bool writable;
    std::string path;
    DataFolder::Source source;
  };
  const std::string cwd = fs::current_path().string();
  const Case cases[] = {
      {"KLONAR_HOME wins", "/srv/k", "/x", "/home/u", "/opt/b", true, "/srv/k",
       DataFolder::Source::Environment},
      {"a relative KLONAR_HOME is below the working folder", "demo-work/", "", "/home/u", "/opt/b",
       true, cwd + "/demo-work", DataFolder::Source::Environment},
      {"a build folder keeps them beside the program", "", "/x", "/home/u", "/src/build/bin", true,
       "/src/build/bin", DataFolder::Source::Program},
      {"a folder it may not write", "", "/x", "/home/u", "/opt/b", false, "/x/klonar",
       DataFolder::Source::PerUser},
      {"without XDG_DATA_HOME", "", "", "/home/u", "/opt/b", false, "/home/u/.local/share/klonar",
       DataFolder::Source::PerUser},
      {"a relative XDG_DATA_HOME is ignored", "", "rel", "/home/u", "/opt/b", false,
       "/home/u/.local/share/klonar", DataFolder::Source::PerUser},
      {"the installed folder, even for root", "", "", "/root", "/usr/bin", true,
       "/root/.local/share/klonar", DataFolder::Source::PerUser},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFolder::Inputs in;
    in.klonarHome = c.klonarHome;
    in.xdgDataHome = c.xdg;
    in.home = c.home;
    in.programFolder = c.program;
    in.installedFolders = {"/usr/local/bin", "/usr/bin"};
    in.writable = [&](const fs::path&) { return c.writable; };
    DataFolder d = DataFolder::of(in);
    EXPECT_EQ(d.path(), fs::path(c.path));
    EXPECT_EQ(d.source(), c.source);
  }
}

TEST(DataFolder, DescribesItselfInOneLine) {
  DataFolder::Inputs in;
  in.programFolder = "/opt/b";
  in.home = "/home/u";
  EXPECT_EQ(DataFolder::of(in).describe(),
            "Data folder: /home/u/.local/share/klonar (per-user folder)");
  in.writable = [](const fs::path&) { return true; };
  EXPECT_EQ(DataFolder::of(in).describe(), "Data folder: /opt/b (beside the program)");
  in.klonarHome = "/k";
  EXPECT_EQ(DataFolder::of(in).describe(), "Data folder: /k (KLONAR_HOME)");
}

TEST(DataFolder, EnsureMakesMissingFoldersAndNamesOneThatCannotBe) {
  platform::TempFolder tmp;
  DataFolder::ensure(tmp / "a/b/klonar");
  EXPECT_TRUE(fs::is_directory(tmp / "a/b/klonar"));
  DataFolder::ensure(tmp / "a/b/klonar");  // there already

  std::ofstream(tmp / "file") << "x";
  for (fs::path bad : {tmp / "file", tmp / "file/klonar"}) {
    try {
      DataFolder::ensure(bad);
      ADD_FAILURE() << bad << " was accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.text(), "FileError: Не удаётся создать папку данных " + bad.string() +
                              ": Not a directory.");
    }
  }
  EXPECT_TRUE(fs::is_regular_file(tmp / "file"));
}
