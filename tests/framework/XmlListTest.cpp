#include <gtest/gtest.h>

#include "base/Text.h"
#include "framework/TCheck_Collection.h"
#include "framework/TMyEhGridRepozitor_Collection.h"
#include "framework/TUpdatedData_Collection.h"
#include "framework/XmlList.h"
#include "platform/TempDriveFileSystem.h"

using namespace klonar;
using namespace klonar::framework;

namespace {

TCheck_Collection checks(std::initializer_list<std::pair<int, const char*>> rows) {
  TCheck_Collection list;
  for (auto [id, checked] : rows)
    list.items.push_back({checked, id});
  return list;
}

}  // namespace

TEST(XmlList, WritesACheckStateListLineByLine) {
  EXPECT_EQ(xml::toXmlText(checks({{3, "Y"}, {5, "N"}})),
            "<?xml version = \"1.0\"?><Check_-list><Check_><Checked>Y</Checked>\r\n"
            "<ID>3</ID>\r\n"
            "</Check_>\r\n"
            "<Check_><Checked>N</Checked>\r\n"
            "<ID>5</ID>\r\n"
            "</Check_>\r\n"
            "</Check_-list>");
  EXPECT_EQ(xml::toXmlText(TCheck_Collection()),
            "<?xml version = \"1.0\"?><Check_-list></Check_-list>");
}

TEST(XmlList, WritesTheTableListFileWithTheZeroDate) {
  TUpdatedData_Collection list;
  list.items.push_back({"ID", true, "GOODS"});
  EXPECT_EQ(xml::toXmlText(list),
            "<?xml version = \"1.0\"?><UpdatedData_-list><DateUpdate>30.12.1899</DateUpdate>\r\n"
            "<Updated_TableNames_><KeyName>ID</KeyName>\r\n"
            "<RefreshTable>True</RefreshTable>\r\n"
            "<TableName>GOODS</TableName>\r\n"
            "</Updated_TableNames_>\r\n"
            "</UpdatedData_-list>");
}

// The grid state list: own elements first, in alphabetical order, then one entry per
// column with its elements in alphabetical order too.
TEST(XmlList, WritesAndReadsAGridState) {
  TMyEhGridRepozitor_Collection state;
  state.AutoFitColWidths = true;
  state.FrozenCols = 1;
  state.RowLines = 2;
  state.items.push_back({true, true, "NAME", "Название", 1, SortMarker::Up, false, 120});
  std::string text = xml::toXmlText(state);
  EXPECT_EQ(text,
            "<?xml version = \"1.0\"?><MyEhGridRepozitor_-list>"
            "<AutoFitColWidths>True</AutoFitColWidths>\r\n"
            "<FilterRowVisible>False</FilterRowVisible>\r\n"
            "<FilterServerRun>False</FilterServerRun>\r\n"
            "<FooterRowCount>0</FooterRowCount>\r\n"
            "<FrozenCols>1</FrozenCols>\r\n"
            "<RowLines>2</RowLines>\r\n"
            "<SumListActive>False</SumListActive>\r\n"
            "<MyEhGridRepozitor_><AvtoSize>True</AvtoSize>\r\n"
            "<ChangeTitleName>True</ChangeTitleName>\r\n"
            "<FieldName>NAME</FieldName>\r\n"
            "<Title_Caption>Название</Title_Caption>\r\n"
            "<Title_SortIndex>1</Title_SortIndex>\r\n"
            "<Title_SortMarker>smUpEh</Title_SortMarker>\r\n"
            "<Visible>False</Visible>\r\n"
            "<Width>120</Width>\r\n"
            "</MyEhGridRepozitor_>\r\n"
            "</MyEhGridRepozitor_-list>");
  auto back = xml::fromXmlText<TMyEhGridRepozitor_Collection>(text);
  EXPECT_TRUE(back.AutoFitColWidths);
  EXPECT_EQ(back.FrozenCols, 1);
  EXPECT_EQ(back.RowLines, 2);
  ASSERT_EQ(back.items.size(), 1u);
  EXPECT_EQ(back.items[0].Title_Caption, "Название");
  EXPECT_EQ(back.items[0].Title_SortMarker, SortMarker::Up);
  EXPECT_FALSE(back.items[0].Visible);
  EXPECT_EQ(back.items[0].Width, 120);
}

// Escapes by Windows-1251 code: 0-31, 34-43, 60, 62-64, 94, 96, 123-191.
TEST(XmlList, EscapesExactlyTheSetOfCodes) {
  struct Case {
    const char* in;
    const char* written;
  } cases[] = {
      {"a<b", "a&#x3C;b"},
      {"GOODS$1", "GOODS&#x24;1"},
      {"Ёлка ёж", "&#xA8;лка &#xB8;ж"},
      {"Привет, мир: 1-2;3/4.", "Привет, мир: 1-2;3/4."},
      {"!= []_", "!= []_"},
      {"\t\r\n", "&#x09;&#x0D;&#x0A;"},
      {"\"#&'()*+", "&#x22;&#x23;&#x26;&#x27;&#x28;&#x29;&#x2A;&#x2B;"},
      {">?@^`{|}~", "&#x3E;&#x3F;&#x40;&#x5E;&#x60;&#x7B;&#x7C;&#x7D;&#x7E;"},
      {"€№»", "&#x88;&#xB9;&#xBB;"},
      {"日", "&#x3F;"},  // no Windows-1251 form: written as "?"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(xml::escape(c.in), c.written);
    // Escaped characters survive the reader's trimming.
    if (std::string(c.in) != "日") {
      EXPECT_EQ(xml::unescape(c.written), c.in);
    }
  }
  // The entities and references of XML that other writers put in are read too.
  EXPECT_EQ(xml::unescape("ORDERS &amp; CO &lt;1&gt; &quot;&apos; &#36;&#x20AC;&#1046; &bad; &#0;"),
            "ORDERS & CO <1> \"' $€Ж &bad; &#0;");
}

TEST(XmlList, ReadsLeniently) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::pair<int, std::string>> rows;
  } cases[] = {
      {"root in another case, entries and elements too",
       "<?xml version = \"1.0\"?><CHECK_-LIST><check_><checked>Y</checked><id>7</id></check_>"
       "</CHECK_-LIST>",
       {{7, "Y"}}},
      {"unknown elements are ignored",
       "<Check_-list><Colour>red</Colour><Check_><Checked>N</Checked><Size>3</Size><ID>2</ID>"
       "<Nested><ID>9</ID></Nested></Check_></Check_-list>",
       {{2, "N"}}},
      {"values are trimmed and unescaped, CDATA kept as it stands",
       "<Check_-list><Check_><Checked>  a&#x3C;b </Checked><ID> 4 </ID></Check_>"
       "<Check_><Checked><![CDATA[x&#x3C;y]]></Checked><ID>5</ID></Check_></Check_-list>",
       {{4, "a<b"}, {5, "x&#x3C;y"}}},
      {"a value that does not fit its kind changes nothing",
       "<Check_-list><Check_><Checked>Y</Checked><ID>seven</ID></Check_></Check_-list>",
       {{0, "Y"}}},
      {"a truncated file keeps the complete entries",
       "<?xml version = \"1.0\"?><Check_-list><Check_><Checked>Y</Checked>\r\n<ID>1</ID>\r\n"
       "</Check_>\r\n<Check_><Checked>N</Checked>\r\n<ID>2</I",
       {{1, "Y"}}},
      {"no root element", "<?xml version = \"1.0\"?><Other-list><Check_><ID>1</ID></Check_>", {}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto list = xml::fromXmlText<TCheck_Collection>(c.text);
    std::vector<std::pair<int, std::string>> rows;
    for (const auto& item : list.items)
      rows.emplace_back(item.ID, item.Checked);
    EXPECT_EQ(rows, c.rows);
  }
}

TEST(XmlList, BooleansReadOnlyFromTrueAndFalse) {
  for (const char* v : {"Yes", "1", "Y", ""}) {
    SCOPED_TRACE(v);
    auto list = xml::fromXmlText<TUpdatedData_Collection>(
        std::string("<UpdatedData_-list><Updated_TableNames_><RefreshTable>") + v +
        "</RefreshTable></Updated_TableNames_></UpdatedData_-list>");
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_FALSE(list.items[0].RefreshTable);
  }
  auto list = xml::fromXmlText<TUpdatedData_Collection>(
      "<UpdatedData_-list><Updated_TableNames_><RefreshTable>True</RefreshTable>"
      "</Updated_TableNames_><Updated_TableNames_><RefreshTable>False</RefreshTable>"
      "</Updated_TableNames_></UpdatedData_-list>");
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_TRUE(list.items[0].RefreshTable);
  EXPECT_FALSE(list.items[1].RefreshTable);
}

TEST(XmlList, FilesAreWindows1251AndAMissingFileIsAnEmptyList) {
  platform::TempDriveFileSystem fs;
  TUpdatedData_Collection list;
  list.items.push_back({"КОД", true, "ТОВАРЫ$"});
  xml::saveXmlFile(fs, "C:\\NameTables.xml", list);
  std::string bytes = fs.readFile("C:\\NameTables.xml").value();
  EXPECT_NE(bytes.find(text::toCp1251("<TableName>ТОВАРЫ&#x24;</TableName>")), std::string::npos);
  EXPECT_FALSE(text::isValidUtf8(bytes));
  auto back = xml::loadXmlFile<TUpdatedData_Collection>(fs, "C:\\NameTables.xml");
  ASSERT_EQ(back.items.size(), 1u);
  EXPECT_EQ(back.items[0].TableName, "ТОВАРЫ$");
  EXPECT_EQ(back.items[0].KeyName, "КОД");
  EXPECT_TRUE(xml::loadXmlFile<TUpdatedData_Collection>(fs, "C:\\none.xml").items.empty());
  EXPECT_THROW(xml::saveXmlFile(fs, "C:\\no\\such\\folder.xml", list), Error);
}
