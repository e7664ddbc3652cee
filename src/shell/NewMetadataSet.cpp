#include "shell/NewMetadataSet.h"

#include "base/Error.h"
#include "base/Text.h"
#include "db/NewDatabase.h"
#include "framework/SettingsSchema.h"
#include "platform/FileSystem.h"
#include "shell/MetadataSchema.h"

namespace klonar::shell {
namespace {

db::ConnectionParams creation(const std::string& path, const std::string& user,
                              const std::string& password) {
  db::ConnectionParams p;
  p.database = text::trim(path);
  p.user = user;
  p.password = password;
  p.charset = "WIN1251";
  return p;
}

void refuseExisting(const std::string& path, const platform::FileSystem& fs) {
  std::string p = text::trim(path);
  if (p.empty()) throw Error(ErrorKind::File, "Не задан путь к базе данных");
  if (db::isLocalDatabasePath(p) && fs.exists(p))
    throw Error(ErrorKind::File, "Файл уже существует и не будет перезаписан: " + p);
}

}  // namespace

std::string NewMetadataSet::settingsBeside(std::string_view metadata) {
  std::string p = text::trim(metadata);
  if (p.empty()) return {};
  size_t cut = p.find_last_of("\\/:");
  size_t nameStart = cut == std::string::npos ? 0 : cut + 1;
  size_t dot = p.rfind('.');
  if (dot == std::string::npos || dot < nameStart) dot = p.size();
  return p.substr(0, dot) + "_ini" + p.substr(dot);
}

void NewMetadataSet::create(const std::string& user, const std::string& password,
                            platform::FileSystem& fs) const {
  bool withSettings = !text::isBlank(settings);
  refuseExisting(metadata, fs);
  if (withSettings) {
    refuseExisting(settings, fs);
    if (text::trim(settings) == text::trim(metadata))
      throw Error(ErrorKind::File,
                  "База метаданных и хранилище настроек не могут быть одним файлом");
  }
  MetadataSchema::create(creation(metadata, user, password), fs);
  if (withSettings) framework::SettingsSchema::create(creation(settings, user, password), fs);
}

}  // namespace klonar::shell
