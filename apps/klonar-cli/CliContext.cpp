#include "CliContext.h"

#include <cstdlib>
#include <filesystem>

#include "base/Error.h"
#include "db/Connection.h"
#include "platform/DataFolder.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "shell/DatabaseList.h"

namespace klonar::cli {

CliContext::CliContext(std::ostream& out, std::ostream& err, CliOptions options,
                       platform::FileSystem& fs)
    : out_(out), err_(err), options_(std::move(options)), fs_(fs) {}

std::string CliContext::user() const {
  return options_.has("user") ? options_.value("user") : platform::networkUserName();
}

std::string CliContext::password() const {
  if (options_.has("password")) return options_.value("password");
  const char* env = std::getenv("KLONAR_PASSWORD");
  return env ? env : "";
}

std::string CliContext::rights() const {
  return options_.value("rights");
}

std::string CliContext::dataFolder() const {
  if (options_.has("home")) {
    std::filesystem::path home =
        std::filesystem::absolute(fs_.native(options_.value("home"))).lexically_normal();
    if (!home.has_filename()) home = home.parent_path();
    return home.string();
  }
  return platform::DataFolder::of().path().string();
}

std::string CliContext::listFile() const {
  if (options_.has("list")) return options_.value("list");
  std::string folder = dataFolder();
  platform::DataFolder::ensure(folder);
  return (std::filesystem::path(folder) / "klonar.ini").string();
}

std::string CliContext::metadataPath() const {
  if (options_.has("metadata")) return options_.value("metadata");
  shell::TDBInfo info;
  if (!shell::DatabaseList::loadDefault(fs_, listFile(), info))
    throw Error("Не найден файл с списком баз данных");
  if (info.PathDB.empty()) throw Error("В списке баз данных нет базы по умолчанию");
  return info.PathDB;
}

db::ConnectionParams CliContext::metadataParams() const {
  db::ConnectionParams p;
  p.database = metadataPath();
  p.user = user();
  p.password = password();
  p.dialect = 1;
  p.charset = "WIN1251";
  return p;
}

std::unique_ptr<db::Connection> CliContext::openMetadata() const {
  auto c = std::make_unique<db::Connection>(metadataParams());
  c->setFileSystem(&fs_);
  c->open();
  return c;
}

}  // namespace klonar::cli
