#include "db/NewDatabase.h"

#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "platform/FileSystem.h"

namespace klonar::db {

bool isLocalDatabasePath(const std::string& db) {
  if (db.size() >= 2 && db[1] == ':' && (db.size() == 2 || db[2] == '\\' || db[2] == '/'))
    return true;
  return db.find(':') == std::string::npos;
}

void createDatabaseWith(const ConnectionParams& params, platform::FileSystem& fs,
                        const std::vector<std::string>& statements) {
  std::string path = text::trim(params.database);
  if (path.empty()) throw Error(ErrorKind::File, "Не задан путь к базе данных");
  bool local = isLocalDatabasePath(path);
  if (local && fs.exists(path))
    throw Error(ErrorKind::File, "Файл уже существует и не будет перезаписан: " + path);
  ConnectionParams p = params;
  p.dialect = 1;
  if (p.charset.empty()) p.charset = "WIN1251";
  // A local database is built under its partial name and renamed into place once whole,
  // so that a build ended half-way (a kill, a full disk) leaves nothing under the name.
  std::string part;
  if (local) {
    part = platform::partialFileName(path);
    if (fs.exists(part)) fs.removeFile(part);
    p.database = part;
  }
  try {
    Connection::createDatabase(p, "WIN1251", 8192, &fs);
    Connection c(p);
    c.setFileSystem(&fs);
    c.open();
    for (const std::string& sql : statements)
      c.execute(sql);
    c.close();
  } catch (...) {
    if (local) fs.removeFile(part);
    throw;
  }
  std::string why;
  if (local && !fs.move(part, path, &why)) {
    fs.removeFile(part);
    throw Error(ErrorKind::File, "Не удаётся создать файл " + path + ": " + why);
  }
}

}  // namespace klonar::db
