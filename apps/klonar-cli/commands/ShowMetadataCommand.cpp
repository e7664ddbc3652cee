#include "commands/ShowMetadataCommand.h"

#include <ostream>

#include "CliContext.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "db/Statement.h"

namespace klonar::cli {
namespace {

std::string typeText(const db::ColumnInfo& c) {
  std::string t = db::fieldTypeName(c.type);
  if (db::isStringType(c.type)) t += "(" + std::to_string(c.size) + ")";
  if (c.required) t += " NOT NULL";
  return t;
}

}  // namespace

int ShowMetadataCommand::run(CliContext& context) {
  auto conn = context.openMetadata();
  std::ostream& out = context.out();
  out << "Metadata database: " << context.metadataPath() << "\n";
  db::Statement tables(*conn);
  tables.prepare(
      "select rdb$relation_name from rdb$relations "
      "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null "
      "order by rdb$relation_name");
  tables.execute();
  std::vector<std::string> names;
  while (tables.fetch())
    names.push_back(text::trim(tables.value(0).text()));
  for (const std::string& name : names) {
    db::Statement count(*conn);
    count.prepare("select count(*) from " + name);
    count.execute();
    count.fetch();
    long long rows = count.value(0).toInt();
    count.close();
    db::Statement cols(*conn);
    cols.prepare("select * from " + name + " where 1=0");
    std::vector<std::string> parts;
    for (const db::ColumnInfo& c : cols.columns())
      parts.push_back(c.name + " " + typeText(c));
    out << name << " (" << rows << (rows == 1 ? " row" : " rows")
        << "): " << text::join(parts, ", ") << "\n";
  }
  return Exit::kOk;
}

}  // namespace klonar::cli
