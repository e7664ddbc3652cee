#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ItemsRestored.h"
#include "base/Text.h"
#include "generation/GenFixture.h"
#include "support/TestPaths.h"

using namespace klonar;

namespace {

// An import by the real klonar-cli under a limit of its address space: a recipient with a
// trigger, an index and a foreign key, and an update file written by the test.
class OversizedValue : public test::GenFixture {
 protected:
  void SetUp() override {
    newDb.execute(
        {"create table KINDS (KINDID integer not null primary key, NAME varchar(30))",
         "create table ITEMS (ID integer not null primary key, KINDID integer, NAME varchar(30), "
         "NOTE blob sub_type 1, constraint FK_ITEMS_KINDS foreign key (KINDID) references KINDS)",
         "create index ITEMS_NAME on ITEMS (NAME)",
         "create trigger ITEMS_BI for ITEMS before insert as begin new.NAME = upper(new.NAME); end",
         "insert into KINDS values (1, 'Напитки')",
         "insert into ITEMS values (9, 1, 'было', null)"});
    addProject(1);
    meta.execute({"update PROJECT set NEWUPDATEDIRECTORY = 'C:\\Upd' where PROJECTID = 1"});
    addTable(1, 1, "ITEMS", "ID");
    ASSERT_TRUE(fs.createDirectories("C:\\Upd\\Tables"));
    ASSERT_TRUE(fs.writeFile(
        "C:\\Upd\\NameTables.xml",
        "<?xml version = \"1.0\"?><UpdatedData_-list><DateUpdate>30.12.1899</DateUpdate>\r\n"
        "<Updated_TableNames_><KeyName>ID</KeyName>\r\n<RefreshTable>True</RefreshTable>\r\n"
        "<TableName>ITEMS</TableName>\r\n</Updated_TableNames_>\r\n</UpdatedData_-list>"));
    // The child opens the databases through its own embedded engine: nothing of ours may
    // hold them open.
    cnKlonar.reset();
    machine_ = meta.folder().path() / "machine.ini";
    std::ofstream(machine_) << "[Drives]\r\nC=" << fs.root().string() << "\r\n";
  }

  // Writes the update file of ITEMS: the rows as given, with `size` bytes of `fill` as the
  // value of the attribute `big` of the row whose ID is 2.
  void writePacket(const std::string& big, size_t size, char fill) {
    std::ofstream out(fs.native("C:\\Upd\\Tables\\ITEMS.xml"), std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone=\"yes\"?>\r\n"
           "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>\r\n"
           "<FIELD attrname=\"ID\" fieldtype=\"i4\" required=\"true\"/>\r\n"
           "<FIELD attrname=\"KINDID\" fieldtype=\"i4\"/>\r\n"
           "<FIELD attrname=\"NAME\" fieldtype=\"string\" WIDTH=\"30\"/>\r\n"
           "<FIELD attrname=\"NOTE\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>\r\n"
           "</FIELDS></METADATA><ROWDATA>\r\n"
           "<ROW ID=\"1\" KINDID=\"1\" NAME=\"a\"/>\r\n<ROW ID=\"2\" KINDID=\"1\" "
        << big << "=\"";
    std::string chunk(1 << 20, fill);
    for (size_t left = size; left > 0;) {
      size_t n = std::min(left, chunk.size());
      out.write(chunk.data(), static_cast<std::streamsize>(n));
      left -= n;
    }
    out << "\"/>\r\n<ROW ID=\"3\" KINDID=\"1\" NAME=\"c\"/>\r\n</ROWDATA></DATAPACKET>\r\n";
    ASSERT_TRUE(out.good());
  }

  struct Result {
    int code;
    std::vector<std::string> lines;
  };
  // import-updates by the real program with its address space limited to `megabytes`.
  Result importWithin(size_t megabytes) {
    std::string out;
    std::string command = "MALLOC_ARENA_MAX=1 KLONAR_MACHINE='" + machine_.string() +
                          "' prlimit --as=" + std::to_string(megabytes << 20) + " '" +
                          test::binary("klonar-cli").string() + "' import-updates --project 1" +
                          " --metadata '" + meta.path() + "' --user SYSDBA --options-file '" +
                          (meta.folder().path() / "options.ini").string() + "'";
    int code = test::runCommand(command, &out, true);
    return {code, text::splitLines(out)};
  }
  // The address space (megabytes, to 16) that the import of a small file takes, found by
  // trying; the limits of the cases are set above it.
  size_t baseline() {
    writePacket("NAME", 1, 'x');
    size_t low = 32, high = 2048;
    if (importWithin(high).code != 0) return 0;
    while (high - low > 16) {
      size_t middle = (low + high) / 2;
      (importWithin(middle).code == 0 ? high : low) = middle;
    }
    return high;
  }
  static bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  void expectRestored() { test::expectItemsRestored(newDb); }

  std::filesystem::path machine_;
};

}  // namespace

// A value far longer than its field can hold (a 1 GB memo, 300 MB of a VARCHAR(30)) is
// refused as its row, without being built in memory: within an address space a few
// hundred megabytes above the program's own, the other rows load and the recipient is
// restored. A value the reader does build but the memory cannot hold ends the import
// with an error after the restore steps, the table left as it was.
TEST_F(OversizedValue, IsRefusedWithoutBuildingIt) {
  size_t base = baseline();
  ASSERT_GT(base, 0u) << "the small import does not run";
  struct Case {
    std::string attribute;
    size_t bytes;
    char fill;
    size_t headroom;  // megabytes above the baseline
    int code;
    std::vector<std::string> rows, lines;
  };
  const std::vector<Case> cases = {
      {"NOTE",
       size_t(1) << 30,
       'A',
       800,
       3,
       {"1|a", "3|c"},
       {"FileError: Значение поля NOTE в записи 2 длиннее 268435456 байт.", "Текст: ID=2|KINDID=1|",
        "Количество ошибок: 1"}},
      {"NAME",
       size_t(300) << 20,
       'x',
       100,
       3,
       {"1|a", "3|c"},
       {"FileError: Значение поля NAME в записи 2 длиннее 30 символов.", "Количество ошибок: 1"}},
      {"NOTE",
       size_t(200) << 20,
       'A',
       250,
       1,
       {"9|БЫЛО"},
       {"Error: Недостаточно памяти.", "Количество ошибок: 1", "Error: std::bad_alloc."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute + " of " + std::to_string(c.bytes >> 20) + " MB");
    newDb.execute({"delete from ITEMS", "insert into ITEMS values (9, 1, 'было', null)"});
    writePacket(c.attribute, c.bytes, c.fill);
    Result r = importWithin(base + c.headroom);
    std::filesystem::remove(fs.native("C:\\Upd\\Tables\\ITEMS.xml"));
    EXPECT_EQ(r.code, c.code) << text::join(r.lines, "\n");
    for (const std::string& line : c.lines)
      EXPECT_TRUE(has(r.lines, line)) << line << "\n" << text::join(r.lines, "\n");
    EXPECT_EQ(rows(newDb, "select ID, NAME from ITEMS order by 1"), c.rows);
    expectRestored();
  }
}
