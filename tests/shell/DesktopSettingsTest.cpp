#include <gtest/gtest.h>

#include "platform/TempDriveFileSystem.h"
#include "shell/DesktopSettings.h"
#include "shell/WorkspaceColors.h"

using namespace klonar;
using namespace klonar::shell;

TEST(DesktopSettings, DefaultsFlagsAndTheWrittenFile) {
  platform::TempDriveFileSystem fs;
  DesktopSettings s = DesktopSettings::load(fs, "C:\\klonar.dsk");
  EXPECT_EQ(s.Color, 0x00313131u);
  EXPECT_TRUE(s.Tray);
  EXPECT_TRUE(s.AlgSluch);
  EXPECT_FALSE(s.FoneMusic);
  s.save(fs, "C:\\klonar.dsk");
  EXPECT_EQ(fs.readFile("C:\\klonar.dsk").value(),
            "[TfmSet_Desktop]\r\nColor=$00313131\r\nTray=Y\r\nFoneMusic=N\r\nAlgPoPoradk=N\r\n"
            "AlgSluch=Y\r\nTypeMenu=0\r\nTypeFone=0\r\nDrawPath=\r\nSkinFileName=\r\n"
            "BeginColor=clBlue\r\nEndColor=clBlack\r\n");

  ASSERT_TRUE(fs.writeFile("C:\\odd.dsk",
                           "[tfmset_desktop]\r\nTray=y\r\nFoneMusic= Y \r\nAlgSluch=Yes\r\n"
                           "Color=clBtnFace\r\nTypeMenu=2\r\nSkinFileName=C:\\Skins\\a.skn\r\n"));
  s = DesktopSettings::load(fs, "C:\\odd.dsk");
  EXPECT_FALSE(s.Tray);  // only a trimmed "Y" is set
  EXPECT_TRUE(s.FoneMusic);
  EXPECT_FALSE(s.AlgSluch);
  EXPECT_EQ(s.playOrder(), DesktopSettings::PlayOrder::Sequential);
  EXPECT_EQ(s.Color, colors::kBtnFace);
  EXPECT_EQ(s.TypeMenu, 2);
  EXPECT_EQ(s.SkinFileName, "C:\\Skins\\a.skn");
  s.AlgPoPoradk = s.AlgSluch = true;
  EXPECT_EQ(s.playOrder(), DesktopSettings::PlayOrder::Random);  // the second wins
}

TEST(WorkspaceColors, CtrlClickWalksTheCycleOf27) {
  std::uint32_t c = 0x000000;
  std::vector<std::string> seen;
  for (int i = 0; i < 27; ++i) {
    seen.push_back(colorToText(c));
    c = nextWorkspaceColor(c);
  }
  EXPECT_EQ(c, 0x000000u);  // the last entry leads back to the first
  EXPECT_EQ(seen[1], "clMaroon");
  EXPECT_EQ(seen[15], "clWhite");
  EXPECT_EQ(seen[19], "clMedGray");
  EXPECT_EQ(seen[20], "clActiveBorder");
  EXPECT_EQ(seen[25], "clBtnHighlight");
  EXPECT_EQ(seen[26], "$00363636");
  EXPECT_EQ(nextWorkspaceColor(0x00313131), 0x000000u);  // not in the cycle: the first
  EXPECT_EQ(colorFromText("$00313131"), 0x00313131u);
  EXPECT_EQ(colorFromText("clblue"), 0xFF0000u);
  EXPECT_EQ(colorFromText("-16777201"), colors::kBtnFace);
  EXPECT_EQ(colorFromText("blue-ish"), std::nullopt);
}

TEST(WorkspaceColors, ColoursAreShownByRussianNames) {
  struct Case {
    std::uint32_t color;
    const char* name;
  } cases[] = {
      {0x00313131, "Тёмно-серый"},  // the default workspace colour
      {0xFF0000, "Синий"},          // clBlue, the default first gradient colour
      {0x000000, "Чёрный"},         {colors::kBtnFace, "Цвет кнопок"},
      {0x000080FF, "Оранжевый"},  // blue in the high byte: red FF, green 80
      {0x00400000, "Тёмно-синий"},  {0x00C0C0FF, "Светло-красный"},
      {0x00F0F0F0, "Светло-серый"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(colorToText(c.color));
    EXPECT_EQ(colorDisplayName(c.color), c.name);
  }
}
