#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/Text.h"
#include "support/Readers.h"
#include "support/TempDatabase.h"
#include "support/TestPaths.h"

using namespace klonar;

namespace {

// klonar-cli export and import on a database of the folder; the exit code, stdout in out.
int cli(const test::TempDatabase& db, const std::string& args, std::string* out) {
  return test::runCommand("'" + test::binary("klonar-cli").string() + "' " + args +
                              " --database '" + db.path() +
                              "' --database-password masterkey --database-charset UTF8 2>&1",
                          out);
}

// 100,000 rows written by the command line as .xlsx and as CSV, whole, every row there.
TEST(ExportImportCli, AHundredThousandRowsToXlsxAndCsv) {
  test::TempDatabase db({"create table BIG (ID integer, NAME varchar(30), V double precision)",
                         "execute block as declare i integer = 0; begin while (i < 100000) do "
                         "begin insert into BIG values (:i, 'строка ' || :i, :i / 3e0); "
                         "i = i + 1; end end"});
  std::string out;
  for (const char* format : {"xlsx", "csv"}) {
    std::string file = (db.folder().path() / (std::string("big.") + format)).string();
    ASSERT_EQ(cli(db,
                  "export --sql 'select * from BIG order by ID' --format " + std::string(format) +
                      " --encoding utf-8 --output '" + file + "'",
                  &out),
              0)
        << out;
    EXPECT_EQ(out, "Записано строк: 100000 в файл " + file + "\n");
  }
  EXPECT_EQ(test::runPython("import sys, openpyxl\n"
                            "ws = openpyxl.load_workbook(sys.argv[1], read_only=True).active\n"
                            "rows = list(ws.iter_rows(values_only=True))\n"
                            "print(len(rows), rows[0], rows[-1])\n",
                            {(db.folder().path() / "big.xlsx").string()}),
            "100001 ('ID', 'NAME', 'V') (99999, 'строка 99999', 33333)\n");
  EXPECT_EQ(test::runPython("import sys, csv\n"
                            "rows = list(csv.reader(open(sys.argv[1], encoding='utf-8-sig')))\n"
                            "print(len(rows), rows[-1], float(rows[3][2]) == 2 / 3)\n",
                            {(db.folder().path() / "big.csv").string()}),
            "100001 ['99999', 'строка 99999', '33333'] True\n");
}

// The import of the command line: the refused row's log line and the counters on stdout,
// exit code 3 for counted refusals; a file column the table lacks is named and left out.
TEST(ExportImportCli, ImportLogsRefusedRowsAndCountsThem) {
  test::TempDatabase db({"create table T (ID integer not null primary key, NAME varchar(10))",
                         "insert into T values (2, 'есть')"});
  std::string file = (db.folder().path() / "rows.csv").string();
  std::ofstream(file, std::ios::binary)
      << text::toCp1251("ID,NAME,EXTRA\r\n1,один,x\r\n2,два,y\r\n3,три,z\r\n");
  std::string out;
  EXPECT_EQ(cli(db, "import --table T --format csv --input '" + file + "'", &out), 3);
  std::vector<std::string> lines = text::splitLines(out);
  ASSERT_EQ(lines.size(), 5u) << out;
  EXPECT_EQ(lines[0], "Столбец EXTRA файла не найден в таблице: пропущен");
  EXPECT_EQ(lines[1], "Импорт из файла " + file + " в таблицу T");
  EXPECT_EQ(lines[2].rfind("Строка 3 не загружена: violation of PRIMARY or UNIQUE KEY", 0), 0u)
      << lines[2];
  EXPECT_TRUE(text::endsWith(lines[2], ". Значения: ID=2; NAME=два; EXTRA=y")) << lines[2];
  EXPECT_EQ(lines[3], "Загружено строк: 2");
  EXPECT_EQ(lines[4], "Не загружено строк: 1");
  EXPECT_EQ(db.rows("select ID, NAME from T order by ID"),
            (std::vector<std::string>{"1|один", "2|есть", "3|три"}));
}

}  // namespace
