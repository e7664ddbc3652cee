#include <gtest/gtest.h>

#include "base/Error.h"
#include "shell/ComponentStream.h"
#include "shell/MenuLayout.h"
#include "shell/WorkingPeriod.h"

using namespace klonar;
using namespace klonar::shell;

namespace {

MenuLayout sampleLayout() {
  MenuLayout l;
  MenuLayoutItem file{"", "Файл", true, false, {}};
  file.items.push_back({"acLogin", "Войти под другим именем", true, false, {}});
  file.items.push_back({"", "", true, true, {}});
  file.items.push_back({"acFilePrintTable", "Печать 'таблицы'", false, false, {}});
  l.bars.push_back({"ambMain", {file}});
  l.bars.push_back({"ambTools", {{"acDataSetFirst", "&Первая запись", true, false, {}}}});
  return l;
}

void expectSame(const MenuLayout& a, const MenuLayout& b) {
  ASSERT_EQ(a.bars.size(), b.bars.size());
  std::function<void(const std::vector<MenuLayoutItem>&, const std::vector<MenuLayoutItem>&)> same =
      [&](const auto& x, const auto& y) {
        ASSERT_EQ(x.size(), y.size());
        for (size_t i = 0; i < x.size(); ++i) {
          EXPECT_EQ(x[i].action, y[i].action);
          EXPECT_EQ(x[i].caption, y[i].caption);
          EXPECT_EQ(x[i].visible, y[i].visible);
          EXPECT_EQ(x[i].separator, y[i].separator);
          same(x[i].items, y[i].items);
        }
      };
  for (size_t i = 0; i < a.bars.size(); ++i) {
    EXPECT_EQ(a.bars[i].name, b.bars[i].name);
    same(a.bars[i].items, b.bars[i].items);
  }
}

TEST(ComponentStream, TextFormKeepsCyrillicAsCharacterCodes) {
  std::string t = ComponentStream::toText(sampleLayout().toObject());
  EXPECT_EQ(t.substr(0, 35), "object amStockar: TActionManager\r\n ");
  // Non-ASCII characters are #codes, quotes are doubled.
  EXPECT_NE(t.find("Caption = #1060#1072#1081#1083"), std::string::npos) << t;
  EXPECT_NE(t.find("#1100' '''#1090"), std::string::npos) << t;
  EXPECT_NE(t.find("Visible = False"), std::string::npos);
  EXPECT_NE(t.find("StoredAsText = True"), std::string::npos);
  for (unsigned char c : t)
    EXPECT_LT(c, 128);
  expectSame(MenuLayout::fromObject(ComponentStream::fromText(t)), sampleLayout());
}

TEST(ComponentStream, BinaryFormReadsBackTheSameLayout) {
  std::string b = ComponentStream::toBinary(sampleLayout().toObject());
  EXPECT_EQ(b.substr(0, 4), "TPF0");
  EXPECT_FALSE(ComponentStream::isText(b));
  expectSame(MenuLayout::fromObject(ComponentStream::read(b)), sampleLayout());
  EXPECT_TRUE(ComponentStream::isText("OBJECT x: T\r\nend"));
}

TEST(ComponentStream, BrokenStreamsAreErrors) {
  std::string b = ComponentStream::toBinary(sampleLayout().toObject());
  for (const std::string& bad :
       {std::string("TPF0"), b.substr(0, b.size() / 2),
        std::string("TPF0\x01T\x01n\x04"
                    "Name\x63",
                    14),
        std::string("object x: T\r\n  A = 'open\r\n"), std::string("object x: T\r\n  A = \r\n"),
        std::string("objects")}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ComponentStream::read(bad), Error);
  }
}

TEST(WorkingPeriod, MonthsQuartersAndYears) {
  struct Case {
    WorkingPeriod p;
    const char* text;
  };
  for (const Case& c :
       {Case{WorkingPeriod::startOf(DateTime::fromCivil(2005, 3, 17)), "01.03.2005-17.03.2005"},
        Case{WorkingPeriod::month(2004, 2), "01.02.2004-29.02.2004"},
        Case{WorkingPeriod::quarter(2005, 1), "01.01.2005-31.03.2005"},
        Case{WorkingPeriod::quarter(2005, 4), "01.10.2005-31.12.2005"},
        Case{WorkingPeriod::year(2005), "01.01.2005-31.12.2005"}}) {
    EXPECT_EQ(c.p.text(), c.text);
  }
}

}  // namespace
