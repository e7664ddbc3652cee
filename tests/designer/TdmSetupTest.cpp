#include <gtest/gtest.h>

#include "db/DataSet.h"
#include "designer/SetupProjects.h"
#include "framework/ScriptedPrompter.h"
#include "platform/TempDriveFileSystem.h"
#include "shell/MetadataSchema.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::designer;
using klonar::test::TempDatabase;

namespace {

class TdmSetupTest : public ::testing::Test {
 protected:
  TdmSetupTest() : db(shell::MetadataSchema::statements()), conn(db.connect()), setup(*conn) {
    db.execute(
        {"insert into PROJECT (PROJECTID, NAMEPROJECT, PROJECTFILENAME) "
         "values (5, 'Бухгалтерия', 'buh')",
         "insert into PROJECT (PROJECTID, NAMEPROJECT, PROJECTFILENAME) "
         "values (2, 'Склад', 'sklad.isr')"});
  }
  TempDatabase db;
  std::unique_ptr<db::Connection> conn;
  SetupProjects setup;
};

}  // namespace

TEST_F(TdmSetupTest, TheSelectionIsTheCurrentRowOfTheProjectList) {
  EXPECT_FALSE(setup.projectSelected());
  EXPECT_EQ(setup.selectedProjectId(), 0);

  setup.openProjects("NAMEPROJECT");
  EXPECT_TRUE(setup.projectSelected());
  EXPECT_EQ(setup.selectedProjectId(), 5);
  EXPECT_TRUE(setup.selectProject(2));
  EXPECT_EQ(setup.selectedProjectName(), "Склад");
  EXPECT_EQ(setup.selectedProjectFileName(), "sklad.isr");
  EXPECT_FALSE(setup.selectProject(99));
  EXPECT_EQ(setup.selectedProjectId(), 2);

  // Showing the selection again makes its first row current until the user moves.
  setup.openProjects("PROJECTID");
  EXPECT_EQ(setup.selectedProjectId(), 2);
  setup.openProjects("NAMEPROJECT desc");
  EXPECT_EQ(setup.selectedProjectId(), 2);
  setup.openProjects("NAMEPROJECT");
  EXPECT_EQ(setup.selectedProjectId(), 5);

  // Names are edited in place, applied at once and read again.
  setup.projects().edit();
  setup.projects().field("NAMEPROJECT").setText("Учёт");
  setup.projects().post();
  EXPECT_EQ(db.scalar("select NAMEPROJECT from PROJECT where PROJECTID = 5"), "Учёт");
  EXPECT_EQ(setup.selectedProjectId(), 5);
}

TEST_F(TdmSetupTest, GeneralInformationOfTheSelectedProject) {
  setup.openProjects("PROJECTID");
  EXPECT_TRUE(setup.selectProject(5));
  setup.openGeneralInfo();
  EXPECT_TRUE(setup.generalInfo().isEmpty());
  setup.generalInfo().append();
  EXPECT_EQ(setup.generalInfo().field("PROJECTID").asInt(), 5);
  setup.generalInfo().field("PRODUCTNAME").setText("Бухгалтерия 2.0");
  setup.generalInfo().post();
  EXPECT_EQ(db.scalar("select PRODUCTNAME from GENERALINFO where PROJECTID = 5"),
            "Бухгалтерия 2.0");

  setup.selectProject(2);
  setup.openGeneralInfo();
  EXPECT_TRUE(setup.generalInfo().isEmpty());
}

TEST_F(TdmSetupTest, TheFileChooserTakesOnlyExistingFiles) {
  platform::TempDriveFileSystem fs;
  ASSERT_TRUE(fs.writeFile("C:\\prog.exe", "x"));
  framework::ScriptedPrompter prompter;
  prompter.queuePath("C:\\prog.exe");
  prompter.queuePath("C:\\missing.exe");
  EXPECT_EQ(setup.chooseSourceFile(prompter, fs, "C:\\old.exe").value_or("-"), "C:\\prog.exe");
  EXPECT_EQ(setup.chooseSourceFile(prompter, fs, "").value_or("-"), "-");
  EXPECT_EQ(setup.chooseSourceFile(prompter, fs, "").value_or("-"), "-");  // cancelled
}
