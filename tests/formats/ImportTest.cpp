#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "base/Text.h"
#include "db/DataSet.h"
#include "formats/DataSetSink.h"
#include "formats/FormatsFixture.h"
#include "formats/ImportFormat.h"
#include "formats/Importer.h"
#include "formats/TableSink.h"
#include "framework/Events.h"
#include "framework/TextLog.h"
#include "support/TempDatabase.h"

using namespace klonar;
using ::testing::HasSubstr;

namespace {

// Cancels once it has been asked `after` times (the import asks once per row).
class CancelAfter : public framework::Events {
 public:
  explicit CancelAfter(int after) : left_(after) {}
  bool cancelled() const override { return --left_ < 0; }

 private:
  mutable int left_;
};

// Five rows in SRC; DST takes them but for the third, which its check refuses.
class Import : public ::testing::Test {
 protected:
  Import()
      : db_({"create table SRC (ID integer, NAME varchar(20), PRICE numeric(9,2))",
             "create table DST (ID integer not null primary key, NAME varchar(20), "
             "PRICE numeric(9,2), constraint NO_BAD check (NAME <> 'плохо'))",
             "insert into SRC values (1, 'чай', 1.5)", "insert into SRC values (2, 'кофе', 2)",
             "insert into SRC values (3, 'плохо', 3)", "insert into SRC values (4, 'сок', 4.25)",
             "insert into SRC values (5, 'вода', 0.5)"}),
        c_(db_.connect()) {}

  // SRC exported in the format; the file.
  std::filesystem::path exported(formats::ExportFormat format) {
    std::string path =
        (db_.folder().path() / ("src." + formats::infoOf(format).extension)).string();
    test::exportSelect(*c_, "select * from SRC order by ID", format, path);
    return path;
  }

  formats::ImportResult load(formats::ImportFormat format, const std::filesystem::path& file,
                             framework::Events& events, formats::OnRefusal onRefusal,
                             const formats::CsvOptions& csv = {}) {
    std::unique_ptr<formats::RowReader> reader = formats::openReader(format, file, csv);
    formats::TableSink sink(*c_, "DST");
    return formats::Importer(log_, events)
        .run(*reader, formats::Importer::mappingByName(reader->columns(), sink.columns()), sink,
             onRefusal);
  }

  std::vector<std::string> stored() {
    return db_.rows("select ID, NAME, PRICE from DST order by ID");
  }

  test::TempDatabase db_;
  std::unique_ptr<db::Connection> c_;
  framework::TextLog log_;
};

struct Case {
  formats::ExportFormat written;
  formats::ImportFormat read;
  long long refusedLine;  // where the third row stands in the file
};

const std::vector<Case> kCases = {
    {formats::ExportFormat::Csv, formats::ImportFormat::Csv, 4},
    {formats::ExportFormat::Xlsx, formats::ImportFormat::Xlsx, 4},
    {formats::ExportFormat::Dbf, formats::ImportFormat::Dbf, 3},
    {formats::ExportFormat::Xml, formats::ImportFormat::Xml, 3},
};

// Each format: the refused row in the middle is logged with its line, reason and values and
// counted, the others are committed; a cancel, and a stop at the refused row, leave the
// table as it was.
TEST_F(Import, EachFormatLoadsAroundARefusedRowAndCancelLeavesTheTable) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(formats::infoOf(c.read).name);
    std::filesystem::path file = exported(c.written);
    db_.execute({"delete from DST"});
    log_.clear();
    framework::NoEvents events;
    formats::ImportResult r = load(c.read, file, events, formats::OnRefusal::Skip);
    EXPECT_EQ(r.loaded, 4);
    EXPECT_EQ(r.refused, 1);
    std::vector<std::string> lines = log_.texts();
    ASSERT_EQ(lines.size(), 3u) << log_.joined();
    EXPECT_THAT(lines[0], HasSubstr("Строка " + std::to_string(c.refusedLine) +
                                    " не загружена: Operation violates CHECK constraint NO_BAD"));
    EXPECT_THAT(lines[0], ::testing::EndsWith(". Значения: ID=3; NAME=плохо; PRICE=3"));
    EXPECT_EQ(log_.lines()[0].style, framework::kBold | framework::kItalic);
    EXPECT_EQ(lines[1], "Загружено строк: 4");
    EXPECT_EQ(lines[2], "Не загружено строк: 1");
    EXPECT_EQ(stored(),
              (std::vector<std::string>{"1|чай|1.5", "2|кофе|2", "4|сок|4.25", "5|вода|0.5"}));

    db_.execute({"delete from DST"});
    log_.clear();
    CancelAfter cancel(2);
    r = load(c.read, file, cancel, formats::OnRefusal::Skip);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.loaded, 0);
    EXPECT_EQ(log_.texts().back(),
              "Импорт отменён: ничего не загружено, таблица осталась как была");
    EXPECT_TRUE(stored().empty());

    log_.clear();
    r = load(c.read, file, events, formats::OnRefusal::Stop);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(log_.texts().back(), "Импорт остановлен на строке " + std::to_string(c.refusedLine) +
                                       ": ничего не загружено, таблица осталась как была");
    EXPECT_TRUE(stored().empty());
  }
}

// What does not read as the column's type is refused before it reaches the server, with
// the column and the reason; a text longer than its column is refused, not cut.
TEST_F(Import, ValuesThatDoNotFitTheirColumnsAreRefusedWithTheReason) {
  std::filesystem::path file = db_.folder().path() / "typed.csv";
  std::ofstream(file, std::ios::binary) << text::toCp1251(
      "ID;NAME;PRICE\r\nабв;чай;1\r\n7;длинное-предлинное название;2\r\n"
      "8;\"вода; газ\";0,5\r\n9;;\r\n");
  framework::NoEvents events;
  formats::ImportResult r = load(formats::ImportFormat::Csv, file, events, formats::OnRefusal::Skip,
                                 {';', '"', false, true});
  EXPECT_EQ(r.loaded, 2);
  std::vector<std::string> lines = log_.texts();
  ASSERT_EQ(lines.size(), 4u) << log_.joined();
  EXPECT_EQ(lines[0],
            "Строка 2 не загружена: ID: «абв» не является целым числом. Значения: ID=абв; "
            "NAME=чай; PRICE=1");
  EXPECT_EQ(lines[1],
            "Строка 3 не загружена: NAME: значение длиной 27 символов не помещается в поле NAME "
            "(20). Значения: ID=7; NAME=длинное-предлинное название; PRICE=2");
  EXPECT_EQ(stored(), (std::vector<std::string>{"8|вода; газ|0.5", "9|<null>|<null>"}));
}

// The wizard's way: through the grid's dataset. The rows the table takes join the dataset
// once committed; the refused one leaves it; a cancel leaves both as they were.
TEST_F(Import, ThroughAGridsDatasetTheTableRulesApplyAndCancelRestoresIt) {
  std::filesystem::path file = exported(formats::ExportFormat::Csv);
  db::DataSet ds(*c_);
  ds.setCommandText("select * from DST");
  ds.open();
  int afterPosts = 0;
  ds.afterPost = [&](db::DataSet&) { ++afterPosts; };
  ds.onNewRecord = [](db::DataSet& d) { d.field("PRICE").setDouble(9); };
  framework::NoEvents events;
  {
    CancelAfter cancel(3);
    std::unique_ptr<formats::RowReader> reader =
        formats::openReader(formats::ImportFormat::Csv, file, {});
    formats::DataSetSink sink(ds);
    std::vector<int> mapping = {0, 1, -1};  // PRICE from the dataset's own rule
    formats::ImportResult r =
        formats::Importer(log_, cancel).run(*reader, mapping, sink, formats::OnRefusal::Skip);
    EXPECT_TRUE(r.cancelled);
  }
  EXPECT_EQ(ds.recordCount(), 0);
  EXPECT_TRUE(stored().empty());
  {
    std::unique_ptr<formats::RowReader> reader =
        formats::openReader(formats::ImportFormat::Csv, file, {});
    formats::DataSetSink sink(ds);
    formats::ImportResult r =
        formats::Importer(log_, events).run(*reader, {0, 1, -1}, sink, formats::OnRefusal::Skip);
    EXPECT_EQ(r.loaded, 4);
    EXPECT_EQ(r.refused, 1);
  }
  EXPECT_EQ(afterPosts, 0);  // one transaction, not a post applied per row
  EXPECT_FALSE(ds.hasPendingChanges());
  ASSERT_EQ(ds.recordCount(), 4);
  EXPECT_EQ(ds.valueAt(3, 1).text(), "вода");
  EXPECT_EQ(stored(), (std::vector<std::string>{"1|чай|9", "2|кофе|9", "4|сок|9", "5|вода|9"}));
  ds.append();  // the dataset's hooks are back
  ds.field("ID").setInt(10);
  ds.post();
  EXPECT_EQ(afterPosts, 1);
}

}  // namespace
