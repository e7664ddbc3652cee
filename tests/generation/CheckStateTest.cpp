#include <gtest/gtest.h>

#include "GenFixture.h"
#include "base/Text.h"

using namespace klonar;
using klonar::test::GenFixture;

namespace {

class CheckState : public GenFixture {
 protected:
  void SetUp() override {
    addProject(1);
    addProject(2);
    addTable(12, 1, "A");
    addTable(13, 2, "B", "", "N");
    addTable(14, 3, "C", "", "Y", "", "N", "N", 2);
    open();
  }
  std::string file(const std::string& path) const {
    auto bytes = fs.readFile(path);
    return bytes ? text::fromCp1251(*bytes) : std::string("<none>");
  }
  std::vector<std::string> used() const {
    return rows(meta, "select TABLEID, ISISPOLZ from TABLES order by TABLEID");
  }
};

}  // namespace

// Save: one entry per row in row order, each over three lines; the cursor goes back to the
// row that was current.
TEST_F(CheckState, SavesTheFocusedColumnOfEveryRow) {
  ASSERT_TRUE(gen->catalogue().locate("TABLEID", db::Value::integer(13)));
  prompter.queuePath("C:\\checks.xml");
  gen->saveCheckState(gen->catalogue(), "ISISPOLZ");
  EXPECT_EQ(file("C:\\checks.xml"),
            "<?xml version = \"1.0\"?><Check_-list><Check_><Checked>Y</Checked>\r\n"
            "<ID>12</ID>\r\n"
            "</Check_>\r\n"
            "<Check_><Checked>N</Checked>\r\n"
            "<ID>13</ID>\r\n"
            "</Check_>\r\n"
            "</Check_-list>");
  EXPECT_EQ(gen->catalogue()["TABLEID"].asInt(), 13);
  EXPECT_FALSE(gen->catalogue().controlsDisabled());
}

// A name typed without an extension is saved under the filter's, so the load dialog
// (filtered on *.xml) lists it and it loads back.
TEST_F(CheckState, ANameWithoutExtensionIsSavedAsXml) {
  prompter.queuePath("C:\\check_I");
  gen->saveCheckState(gen->catalogue(), "ISISPOLZ");
  EXPECT_EQ(file("C:\\check_I"), "<none>");
  EXPECT_EQ(file("C:\\check_I.xml").substr(0, 5), "<?xml");
  gen->setColumnFlagAll(gen->catalogue(), "ISISPOLZ", "N");
  prompter.queuePath("C:\\check_I.xml");
  gen->loadCheckState(gen->catalogue(), "ISISPOLZ");
  EXPECT_EQ(used(), (std::vector<std::string>{"12|Y", "13|N", "14|Y"}));
}

// Load: every entry sets the row of its key and is applied at once; keys of another
// project's rows change nothing here, and the cursor goes back.
TEST_F(CheckState, LoadsOnlyTheRowsWhoseKeysOccur) {
  ASSERT_TRUE(fs.writeFile("C:\\other.xml",
                           "<?xml version = \"1.0\"?><Check_-list>"
                           "<Check_><Checked>N</Checked><ID>12</ID></Check_>"
                           "<Check_><Checked>N</Checked><ID>14</ID></Check_>"
                           "<Check_><Checked>N</Checked><ID>99</ID></Check_>"
                           "<Check_><Checked></Checked><ID>13</ID></Check_>"
                           "</Check_-list>"));
  prompter.queuePath("C:\\other.xml");
  gen->loadCheckState(gen->catalogue(), "ISISPOLZ");
  EXPECT_EQ(used(), (std::vector<std::string>{"12|N", "13|<null>", "14|Y"}));
  EXPECT_EQ(gen->catalogue()["TABLEID"].asInt(), 12);
  EXPECT_FALSE(gen->catalogue().controlsDisabled());
}

// The script grid is keyed by SCRIPTFILEID; a cancelled dialog or a grid without a focused
// column does nothing.
TEST_F(CheckState, ScriptsAndTheCasesThatDoNothing) {
  addScript(5, "", "Y", "N");
  gen->selectScripts(generation::ScriptSelection::All);
  prompter.queuePath("C:\\s.xml");
  gen->saveCheckState(gen->scripts(), "ISISPOLZ");
  EXPECT_NE(file("C:\\s.xml").find("<Check_><Checked>N</Checked>\r\n<ID>5</ID>"),
            std::string::npos);

  gen->saveCheckState(gen->catalogue(), "ISISPOLZ");  // no path queued: cancelled
  gen->saveCheckState(gen->catalogue(), "");
  gen->loadCheckState(gen->catalogue(), "NOSUCH");
  EXPECT_EQ(prompter.shown().size(), 0u);
  EXPECT_EQ(fs.list("C:\\").size(), 1u);
  EXPECT_EQ(used(), (std::vector<std::string>{"12|Y", "13|N", "14|Y"}));
}
