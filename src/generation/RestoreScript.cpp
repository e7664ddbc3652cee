#include "generation/RestoreScript.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/DateTime.h"
#include "base/Text.h"
#include "generation/GenDB.h"
#include "generation/TriggersAndIndexes.h"
#include "platform/FileSystem.h"

namespace klonar::generation {

RestoreScript RestoreScript::pending(GenDB& window) {
  RestoreScript script;
  script.database = window.projectValue("ALIASNAME");
  // The keys first: the foreign keys may refer to them.
  for (const std::string& k : window.keyList())
    script.statements.push_back(k);
  const auto& keys = window.foreignKeyList();
  if (keys) {
    for (size_t i = window.foreignKeysRestored(); i < keys->size(); ++i)
      script.statements.push_back((*keys)[i]);
  }
  using Kind = TriggersAndIndexes::Kind;
  for (const std::string& name : window.triggersOff())
    script.statements.push_back(TriggersAndIndexes::statement(Kind::Trigger, name, true));
  for (const std::string& name : window.indexesOff())
    script.statements.push_back(TriggersAndIndexes::statement(Kind::Index, name, true));
  return script;
}

namespace {

// A value for a comment line: a line break in it would end the comment.
std::string commentSafe(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

}  // namespace

std::string RestoreScript::text(const DateTime& when, const std::string& path) const {
  const char* crlf = "\r\n";
  std::string db = commentSafe(database);
  std::string out = "-- Команды восстановления новой базы данных, не выполненные генерацией " +
                    when.dateText() + " " + when.timeText() + crlf;
  out += "-- База данных: " + db + crlf;
  out += "-- Запуск: isql-fb -user SYSDBA -i \"" + commentSafe(path) + "\" \"" + db + "\"" + crlf;
  for (const std::string& s : statements)
    out += s + crlf;
  out += std::string("COMMIT;") + crlf;
  return out;
}

bool RestoreScript::appendTo(platform::FileSystem& fs, const std::string& path,
                             std::string* why) const {
  std::filesystem::path file = fs.native(path);
  std::error_code ec;
  bool earlier = std::filesystem::exists(file, ec);
  if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path(), ec);
  // Appending never touches what an earlier run left in the file, even when this one fails.
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (!out) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  std::string bytes = (earlier ? "\r\n" : "") + text::toCp1251(text(DateTime::now(), path));
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out && why) *why = std::strerror(errno ? errno : EIO);
  return static_cast<bool>(out);
}

}  // namespace klonar::generation
