#include "generation/DesktopDatabase.h"

#include <regex>

#include "base/Error.h"
#include "base/Text.h"
#include "generation/DbfTable.h"
#include "platform/FileSystem.h"
#include "platform/MachineProfile.h"

namespace klonar::generation {

std::filesystem::path DesktopDatabase::folder(std::string_view alias) const {
  std::string name = text::trim(alias);
  std::string path = profile_.value("Aliases", name);
  if (text::trim(path).empty()) throw Error(ErrorKind::Database, "Не найден алиас " + name);
  std::filesystem::path native = fs_.native(text::trim(path));
  std::error_code ec;
  if (!std::filesystem::is_directory(native, ec))
    throw Error(ErrorKind::Database, "Нет папки " + path + " алиаса " + name);
  return native;
}

std::filesystem::path DesktopDatabase::tableFile(std::string_view alias,
                                                 std::string_view table) const {
  std::filesystem::path dir = folder(alias);
  std::string name = text::trim(table);
  std::string withExtension = text::endsWithNoCase(name, ".dbf") ? name : name + ".dbf";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::string file = entry.path().filename().string();
    if (entry.is_regular_file(ec) && text::sameText(file, withExtension)) return entry.path();
  }
  throw Error(ErrorKind::Database, "Таблица " + name + " не найдена в алиасе " + text::trim(alias));
}

std::unique_ptr<DbfTable> DesktopDatabase::openTable(std::string_view alias,
                                                     std::string_view table) const {
  return std::make_unique<DbfTable>(tableFile(alias, table));
}

long long DesktopDatabase::count(std::string_view alias, std::string_view sql) const {
  static const std::regex kCount(R"(^\s*select\s+count\s*\(\s*\*\s*\)\s+from\s+(\S+)\s*;?\s*$)",
                                 std::regex::icase);
  std::string text(sql);
  std::smatch m;
  if (!std::regex_match(text, m, kCount))
    throw Error(ErrorKind::Database, "Запрос не поддерживается: " + text);
  return openTable(alias, m[1].str())->recordCount();
}

}  // namespace klonar::generation
