#include "GenerationFault.h"
#include "support/TestPaths.h"

using namespace klonar::test;
using namespace std::chrono_literals;

namespace {

// A private mount namespace (unshare) with a tmpfs of 20 MB for the new database: nothing
// is mounted where other programs see it, and it goes with the run.
class FullDisk : public GenerationFault {
 protected:
  void SetUp() override {
    disk_ = work() / "disk";
    std::filesystem::create_directories(disk_);
    std::string out;
    ASSERT_EQ(
        runCommand("unshare -rm sh -c 'mount -t tmpfs -o size=1m tmpfs \"" + disk_.string() + "\"'",
                   &out, true),
        0)
        << "a tmpfs in a mount namespace of the test's own (unshare, mount) could not be made: "
        << out;
    build(Place{"", work(), "masterkey"}, (disk_ / "new.fdb").string());
  }
  // Runs generate with the new database copied onto the fresh tmpfs, and copies it back to
  // after.fdb when the run has ended. The exit code of generate. Inside the namespace the
  // engine keeps its locks in a folder of the test (the shared one need not be reachable
  // there); no other process uses these databases meanwhile.
  int runOnFullDisk() {
    std::string script =
        "mount -t tmpfs -o size=20m tmpfs \"$0\" && cp \"$1\" \"$0/new.fdb\" || exit 99; "
        "export FIREBIRD_LOCK=\"" +
        (work() / "fblock").string() +
        "\"; "
        "shift; \"$@\"; echo $? > \"" +
        (work() / "rc").string() + "\"; cp \"" + disk_.string() + "/new.fdb\" \"" +
        after().string() + "\"";
    std::vector<std::string> args = {"unshare",        "-rm", "sh", "-c", script, disk_.string(),
                                     madeNewDatabase()};
    for (const std::string& a : generateArgs())
      args.push_back(a);
    ChildProcess child(args, work() / "out.log", work() / "err.log");
    ChildProcess::Exit exit = child.wait(180s);
    EXPECT_TRUE(exit.exited && exit.code == 0) << "the namespace ended with " << exit.code;
    std::string rc = ChildProcess::readText(work() / "rc");
    return rc.empty() ? -1 : std::stoi(rc);
  }
  std::filesystem::path after() const { return work() / "after.fdb"; }

  std::filesystem::path disk_;
};

}  // namespace

// The new database's disk fills up during the copy: the run stops at the first failed write
// instead of counting every record, switches the triggers and the forced writes back on,
// leaves the keys and indexes (which need room) to the restore script, and ends with exit
// 1 and one line on stderr. The rows of A stored before stay, those of the tables after it
// are undone; once there is room, the script puts the triggers, indexes and keys back.
TEST_F(FullDisk, StopsAtTheFirstFailedWrite) {
  RecipientState before = state(madeNewDatabase());
  EXPECT_EQ(runOnFullDisk(), 1);

  std::vector<std::string> err = errors();
  ASSERT_EQ(err.size(), 1u) << ChildProcess::readText(work() / "err.log");
  const std::string head = "DatabaseError: Генерация прервана: файл новой базы данных " +
                           newDatabase() + " не может вырасти (";
  ASSERT_EQ(err[0].rfind(head, 0), 0u) << err[0];
  EXPECT_NE(err[0].find("No space left on device"), std::string::npos) << err[0];
  std::string fault = err[0].substr(std::string("DatabaseError: ").size());
  fault.pop_back();
  std::vector<std::string> end = lastLines(6);
  ASSERT_EQ(end.size(), 6u);
  EXPECT_EQ(end[0], fault);
  EXPECT_EQ(end[1], "Невыполненные команды восстановления записаны в файл " + restoreScript());
  EXPECT_EQ(end[2], "");
  EXPECT_EQ(end[3].rfind("Количество ошибок: ", 0), 0u);
  EXPECT_EQ(end[4], "Количество предупреждений: 0");
  EXPECT_EQ(end[5], "Количество ошибок в скрипте: 0");
  EXPECT_TRUE(
      logHas("Новой базе данных не хватает места: ограничения и индексы не "
             "восстанавливаются."));
  EXPECT_LT(log().size(), 200u);

  RecipientState left = state(after().string());
  // The copies beside A share the disk with it: how many of its rows found room depends on
  // how far they got.
  EXPECT_LT(left.a, kRows);
  EXPECT_EQ(left.b, 0);
  EXPECT_EQ(left.c, 0);
  EXPECT_EQ(left.triggers, before.triggers);
  EXPECT_TRUE(left.keys.empty());
  EXPECT_TRUE(left.forcedWrites);
  ASSERT_TRUE(applyRestoreScript(after().string()));
  RecipientState restored = state(after().string());
  EXPECT_EQ(restored.triggers, before.triggers);
  EXPECT_EQ(restored.indexes, before.indexes);
  EXPECT_EQ(restored.keys, before.keys);
}
