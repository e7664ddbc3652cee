#include <gtest/gtest.h>

#include <fstream>

#include "platform/DesktopEntry.h"
#include "platform/TempFolder.h"
#include "support/TestPaths.h"

using namespace klonar;
using namespace klonar::platform;

TEST(DesktopEntry, QuotesAndEscapesByTheFormatsRules) {
  struct Case {
    DesktopEntry entry;
    const char* text;
  } cases[] = {
      {{"Учёт товаров", "/home/u/Учёт/prog.exe", "/home/u/Учёт"},
       "[Desktop Entry]\nType=Application\nName=Учёт товаров\n"
       "Exec=\"/home/u/Учёт/prog.exe\"\nPath=/home/u/Учёт\nTerminal=false\n"},
      // Exec quoting first ("\" and "$" get a backslash, "%" is doubled), then the escapes
      // of a string value ("\" doubled again), a leading blank and a line break in the name.
      {{" a\nb", "/opt/a\\b $x%y", ""},
       "[Desktop Entry]\nType=Application\nName=\\sa\\nb\n"
       "Exec=\"/opt/a\\\\\\\\b \\\\$x%%y\"\nTerminal=false\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.name);
    EXPECT_EQ(desktopEntryText(c.entry), c.text);
  }
}

TEST(DesktopEntry, PassesDesktopFileValidate) {
  TempFolder dir;
  std::filesystem::path file = dir / "Учёт товаров.desktop";
  std::ofstream(file) << desktopEntryText(
      {"Учёт \"товаров\" 100%", "/home/u/Мои программы/prog $1.exe", "/home/u/Мои программы"});
  std::string out;
  EXPECT_EQ(test::runCommand("desktop-file-validate '" + file.string() + "'", &out, true), 0)
      << out;
  EXPECT_EQ(out, "");
}
