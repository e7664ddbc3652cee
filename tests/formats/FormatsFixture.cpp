#include "formats/FormatsFixture.h"

#include <fstream>

#include "db/Statement.h"
#include "db/Transaction.h"
#include "formats/Exporter.h"
#include "formats/TableSink.h"
#include "framework/Events.h"
#include "platform/LocalFileSystem.h"

namespace klonar::test {

namespace {

const char* kColumns =
    "(ID integer not null primary key, I integer, N92 numeric(9,2), N152 numeric(15,2), "
    "D double precision, DT date, S varchar(40), U varchar(20) character set UTF8, "
    "M blob sub_type text)";

}  // namespace

void exportSelect(db::Connection& c, const std::string& select, formats::ExportFormat format,
                  const std::string& path, const formats::ExportOptions& options) {
  db::Transaction tr(c, db::Transaction::Access::ReadOnly);
  tr.start();
  db::Statement query(c, tr);
  query.prepare(select);
  formats::ExportJob job;
  job.format = format;
  job.path = path;
  job.options = options;
  for (const db::ColumnInfo& col : query.columns())
    job.columns.push_back({col.name, col.name, col, 0});
  query.execute();
  formats::StatementRows rows(query);
  platform::LocalFileSystem fs;
  framework::NoEvents events;
  formats::Exporter(fs, events).run(job, rows);
}

FormatsFixture::FormatsFixture()
    : db_({std::string("create table CASES ") + kColumns,
           std::string("create table BACK ") + kColumns}) {
  db_.execute(
      {"insert into CASES values (1, 2147483647, 1234567.89, 2.675, 0.30000000000000004, "
       "'24.12.2023 13:45:56.7891', '=1+1', 'Ёлка 日本', 'строка1' || ascii_char(13) || "
       "ascii_char(10) || 'строка2')",
       "insert into CASES values (2, -2147483648, -0.01, 86292.9375, 1.7976931348623157e308, "
       "'01.01.1800', '00123', '€ 😀', null)",
       "insert into CASES (ID, S, M) values (3, '', '')",
       "insert into CASES values (4, 0, 0, 1e0/3, null, '31.12.9999 23:59:59.9999', "
       "'  два  пробела ', null, null)"},
      "UTF8");
  c_ = db_.connect("UTF8");
  // The smallest double is below what Firebird's parser takes: a parameter brings it.
  db::Statement least(*c_);
  least.prepare("update CASES set D = :D where ID = 4");
  least.setParam("D", db::Value::real(2.2250738585072014e-308));
  least.execute();
  db::Statement st(*c_);
  st.prepare("insert into CASES (ID, M) values (5, :M)");
  std::string memo;
  for (int i = 0; i < 40000; ++i)
    memo += "Я";
  st.setParam("M", db::Value::text(memo));
  st.execute();
}

std::string FormatsFixture::backDdl() {
  return std::string("create table BACK ") + kColumns;
}

std::string FormatsFixture::exportCases(formats::ExportFormat format, const std::string& file,
                                        formats::ExportOptions options, const std::string& where,
                                        const std::string& table, db::Connection* through) {
  std::string path = (folder_.path() / file).string();
  if (options.table.empty()) options.table = "BACK";
  exportSelect(through ? *through : *c_, "select * from " + table + " " + where + " order by ID",
               format, path, options);
  return path;
}

formats::ImportResult FormatsFixture::loadBack(formats::ImportFormat format,
                                               const std::string& file, framework::Log& log) {
  db_.execute({"delete from BACK"});
  std::unique_ptr<formats::RowReader> reader = formats::openReader(format, file, {});
  formats::TableSink sink(*c_, "BACK");
  framework::NoEvents events;
  return formats::Importer(log, events)
      .run(*reader, formats::Importer::mappingByName(reader->columns(), sink.columns()), sink,
           formats::OnRefusal::Stop);
}

std::string FormatsFixture::csvOf(const std::string& table, db::Connection* through) {
  formats::ExportOptions o;
  o.utf8 = true;
  o.header = false;
  std::string path =
      exportCases(formats::ExportFormat::Csv, table + ".check.csv", o, "", table, through);
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace klonar::test
