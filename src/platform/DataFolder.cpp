#include "platform/DataFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "base/Error.h"
#include "platform/SystemInfo.h"

namespace klonar::platform {
namespace fs = std::filesystem;
namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool sameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return a.lexically_normal() == b.lexically_normal();
}

bool isInstalledFolder(const DataFolder::Inputs& in) {
  for (const fs::path& f : in.installedFolders)
    if (sameFolder(in.programFolder, f)) return true;
  return false;
}

// An absolute path without "." or ".." parts or a trailing separator.
fs::path clean(const fs::path& p) {
  fs::path out = fs::absolute(p).lexically_normal();
  return out.has_filename() || out == out.root_path() ? out : out.parent_path();
}

fs::path perUserFolder(const DataFolder::Inputs& in) {
  if (!in.xdgDataHome.empty() && fs::path(in.xdgDataHome).is_absolute())
    return fs::path(in.xdgDataHome) / "klonar";
  return fs::path(in.home.empty() ? "." : in.home) / ".local" / "share" / "klonar";
}

}  // namespace

DataFolder DataFolder::of() {
  Inputs in;
  in.programFolder = programFolder();
  in.klonarHome = env("KLONAR_HOME");
  in.xdgDataHome = env("XDG_DATA_HOME");
  in.home = env("HOME");
  in.installedFolders = {KLONAR_INSTALL_BINDIR, KLONAR_PACKAGE_BINDIR};
  in.writable = [](const fs::path& p) { return access(p.c_str(), W_OK) == 0; };
  return of(in);
}

DataFolder DataFolder::of(const Inputs& in) {
  DataFolder d;
  if (!in.klonarHome.empty()) {
    d.source_ = Source::Environment;
    d.path_ = clean(in.klonarHome);
  } else if (!isInstalledFolder(in) && in.writable && in.writable(in.programFolder)) {
    d.source_ = Source::Program;
    d.path_ = in.programFolder;
  } else {
    d.source_ = Source::PerUser;
    d.path_ = clean(perUserFolder(in));
  }
  return d;
}

std::string DataFolder::describe() const {
  const char* why = source_ == Source::Environment ? "KLONAR_HOME"
                    : source_ == Source::Program   ? "beside the program"
                                                   : "per-user folder";
  return "Data folder: " + path_.string() + " (" + why + ")";
}

std::string DataFolder::file(const std::string& name) const {
  return (path_ / name).string();
}

void DataFolder::ensure(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return;
  std::string why = "Not a directory";
  if (!fs::exists(folder, ec)) {
    fs::create_directories(folder, ec);
    if (!ec && fs::is_directory(folder)) return;
    if (ec) why = ec.message();
  }
  throw Error(ErrorKind::File, "Не удаётся создать папку данных " + folder.string() + ": " + why);
}

}  // namespace klonar::platform
