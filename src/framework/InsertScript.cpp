#include "framework/InsertScript.h"

#include "base/Error.h"
#include "base/Text.h"
#include "db/DataSet.h"
#include "framework/GridDescription.h"
#include "framework/Prompter.h"
#include "framework/SaveDialog.h"
#include "framework/SqlText.h"
#include "platform/FileSystem.h"

namespace klonar::framework {

std::string InsertScript::tableName(std::string_view commandText) {
  std::string sql = text::upperAscii(commandText);
  size_t from = sqltext::findTopLevelWord(sql, "FROM");
  if (from == sqltext::npos) return {};
  std::string rest = text::trim(std::string_view(sql).substr(from + 4));
  size_t end = 0;
  while (end < rest.size() && static_cast<unsigned char>(rest[end]) > 32)
    ++end;
  return rest.substr(0, end);
}

std::string InsertScript::build(db::DataSet& ds) {
  const std::string table = tableName(ds.commandText());
  std::string names = text::join(ds.fieldNames(), ",");
  std::string out;
  for (ds.first(); !ds.eof(); ds.next()) {
    std::vector<std::string> values;
    for (int i = 0; i < ds.fieldCount(); ++i)
      values.push_back(ds.field(i).isNull() ? "NULL" : sqltext::quoted(ds.field(i).asText()));
    out += "INSERT INTO " + table + " (\r\n" + names + "\r\n) VALUES (\r\n" +
           text::join(values, ",") + "\r\n)\r\n^\r\n";
  }
  return out;
}

std::string InsertScript::save(const GridDescription* grid, Prompter& prompter,
                               platform::FileSystem& fs) {
  if (!grid) return {};
  if (!grid->hasDataSource) {
    prompter.errorBox("Не указан DataSource");
    return {};
  }
  if (!grid->dataSet) {
    prompter.errorBox("Не указан DataSet");
    return {};
  }
  FileChoice choice;
  choice.initialPath = "file1";
  choice.filter = "SQL Format (*.sql)|*.sql";
  auto chosen = SaveDialog::choose(prompter, choice);
  if (!chosen) return {};
  std::string path = chosen->path;
  std::string why;
  if (!fs.writeFile(path, text::toCp1251(build(*grid->dataSet)), &why))
    throw Error(ErrorKind::File, "Не удаётся записать файл " + path + ": " + why);
  return path;
}

}  // namespace klonar::framework
