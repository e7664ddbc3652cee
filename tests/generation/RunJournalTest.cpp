#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "generation/RunJournal.h"
#include "platform/TempFolder.h"

using namespace klonar;
using namespace klonar::generation;
using Kind = JournalStep::Kind;

namespace {

const char* const kDatabase = "127.0.0.1/3051:/data/Склад new.fdb";

std::vector<std::string> names(const std::vector<JournalStep>& steps) {
  std::vector<std::string> out;
  for (const JournalStep& s : steps)
    out.push_back(s.name);
  return out;
}

void appendBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

class RunJournalFile : public ::testing::Test {
 protected:
  platform::TempFolder folder{"klonar-journal"};
  std::string dir = folder.path().string();
};

}  // namespace

// What a run records is read back by the next one exactly, in order (a statement with
// tabs and line breaks included); a step recorded again replaces the earlier one; what is
// undone drops out, and once nothing is left the file is gone.
TEST_F(RunJournalFile, ReadsBackWhatIsPendingAndGoesWhenAllIsUndone) {
  const std::string key = "ALTER TABLE B ADD CONSTRAINT FK_B\tFOREIGN KEY  (A_ID)\r\nREFERENCES A;";
  {
    RunJournal j(dir, kDatabase);
    EXPECT_FALSE(j.unfinished());
    j.record(JournalStep::forcedWrites(kDatabase));
    j.record({JournalStep::trigger("A_BI"), JournalStep::trigger("C_BI")});
    j.record(JournalStep::constraint("FK_B", "B", key, "FOREIGN KEY"));
    j.record(JournalStep::generator("GEN_A", "A", "ID"));
    j.record(JournalStep::trigger("A_BI"));
  }
  RunJournal again(dir, kDatabase);
  EXPECT_EQ(names(again.pending()),
            (std::vector<std::string>{kDatabase, "C_BI", "FK_B", "GEN_A", "A_BI"}));
  ASSERT_EQ(again.pendingOf(Kind::Constraint).size(), 1u);
  EXPECT_EQ(again.pendingOf(Kind::Constraint)[0].statement, key);
  EXPECT_EQ(again.pendingOf(Kind::Constraint)[0].table, "B");
  EXPECT_EQ(again.pendingOf(Kind::Generator)[0].column, "ID");

  again.undone({JournalStep::trigger("A_BI"), JournalStep::trigger("C_BI"),
                JournalStep::index("NOT_RECORDED")});
  EXPECT_EQ(names(RunJournal(dir, kDatabase).pending()),
            (std::vector<std::string>{kDatabase, "FK_B", "GEN_A"}));
  again.undone(again.pending());
  EXPECT_FALSE(std::filesystem::exists(again.path()));
  EXPECT_FALSE(RunJournal(dir, kDatabase).unfinished());
}

// A record cut off by a crash (no line end, or a line whose checksum does not match) is
// ignored with everything after it, and the next record cuts it off first.
TEST_F(RunJournalFile, ATornRecordIsIgnoredAndCutOff) {
  for (const char* tail : {"+\tindex\tHALF", "+\tindex\tB_NAME\t\t\t\t\t0000000000000000\n"}) {
    SCOPED_TRACE(tail);
    std::string path;
    {
      RunJournal j(dir, kDatabase);
      j.record(JournalStep::index("A_NAME"));
      path = j.path();
    }
    appendBytes(path, tail);
    RunJournal torn(dir, kDatabase);
    EXPECT_TRUE(torn.hadTornRecord());
    EXPECT_EQ(names(torn.pending()), std::vector<std::string>{"A_NAME"});
    torn.record(JournalStep::index("C_NAME"));
    RunJournal whole(dir, kDatabase);
    EXPECT_FALSE(whole.hadTornRecord());
    EXPECT_EQ(names(whole.pending()), (std::vector<std::string>{"A_NAME", "C_NAME"}));
    whole.undone(whole.pending());
  }
}

// Each database has a journal of its own, named after it; one named like it but made for
// another database is not read as its own.
TEST_F(RunJournalFile, EachDatabaseHasItsOwnJournal) {
  std::string a = RunJournal::pathFor(dir, "/data/new.fdb");
  std::string b = RunJournal::pathFor(dir, "server:/data/new.fdb");
  EXPECT_NE(a, b);
  EXPECT_EQ(std::filesystem::path(a).filename().string().rfind("klonar-journal-new.fdb-", 0), 0u);
  // Every byte that a file name may not hold plainly (the Cyrillic letters, the blank).
  EXPECT_EQ(
      std::filesystem::path(RunJournal::pathFor(dir, kDatabase)).filename().string().substr(0, 34),
      "klonar-journal-" + std::string(11, '_') + "new.fdb-");
  RunJournal(dir, "/data/new.fdb").record(JournalStep::trigger("T"));
  std::filesystem::copy_file(a, b);
  EXPECT_FALSE(RunJournal(dir, "server:/data/new.fdb").unfinished());
  EXPECT_TRUE(RunJournal(dir, "/data/new.fdb").unfinished());
}
