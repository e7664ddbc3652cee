#include "shell/FirstStart.h"

#include <vector>

#include "base/Error.h"
#include "base/Text.h"
#include "db/NewDatabase.h"
#include "framework/SettingsSchema.h"
#include "platform/DataFolder.h"
#include "platform/FileSystem.h"
#include "shell/DatabaseList.h"
#include "shell/DatabaseListModel.h"
#include "shell/MetadataSchema.h"

namespace klonar::shell {
namespace {

std::string inFolder(const std::string& folder, const char* name) {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + "/" + name;
}

}  // namespace

bool FirstStart::needed(const platform::FileSystem& fs, std::string_view listPath) {
  TDBInfo info;
  if (!DatabaseList::loadDefault(fs, listPath, info)) return true;
  std::string path = text::trim(info.PathDB);
  if (path.empty()) return true;
  return db::isLocalDatabasePath(path) && !fs.isFile(path);
}

FirstStart::Result FirstStart::run(const std::string& folder, const std::string& listPath,
                                   const std::string& user, const std::string& password,
                                   platform::FileSystem& fs) {
  platform::DataFolder::ensure(fs.native(folder));
  Result r;
  r.metadata = inFolder(folder, kMetadataFile);
  r.settings = inFolder(folder, kSettingsFile);
  auto login = [&](const std::string& path) {
    db::ConnectionParams p;
    p.database = path;
    p.user = user;
    p.password = password;
    p.charset = "WIN1251";
    return p;
  };
  if (!fs.exists(r.metadata)) {
    MetadataSchema::create(login(r.metadata), fs);
    r.metadataCreated = true;
  }
  if (!fs.exists(r.settings)) {
    framework::SettingsSchema::create(login(r.settings), fs);
    r.settingsCreated = true;
  }

  std::vector<DatabaseListEntry> entries;
  if (auto held = DatabaseList::read(fs, listPath)) {
    for (DatabaseListEntry& e : *held) {
      if (text::trim(e.column[DatabaseListModel::kPathDB]) == r.metadata) continue;
      e.column[DatabaseListModel::kDefaultDB] = "Нет";
      entries.push_back(std::move(e));
    }
  }
  DatabaseListEntry entry;
  entry.column[DatabaseListModel::kNameDB] = kEntryName;
  entry.column[DatabaseListModel::kPathDB] = r.metadata;
  entry.column[DatabaseListModel::kDefaultDB] = "Да";
  entry.column[DatabaseListModel::kRootPath] = folder;
  entry.column[DatabaseListModel::kIniDataBase] = r.settings;
  entries.push_back(std::move(entry));
  std::string why;
  if (!fs.replaceFile(listPath, DatabaseList::format(entries), &why))
    throw Error(ErrorKind::File, "Не удаётся записать файл " + std::string(listPath) + ": " + why);
  return r;
}

}  // namespace klonar::shell
