#include "platform/MachineRegistry.h"

#include <cstdlib>
#include <fstream>

#include "base/Text.h"

namespace klonar::platform {
namespace fs = std::filesystem;
namespace {

bool isFirebirdRoot(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p / "firebird.msg", ec) ||
         fs::is_regular_file(p / "firebird.conf", ec);
}

// XDG_DESKTOP_DIR of user-dirs.dirs ("$HOME/Desktop" and the like) as a path on C:.
std::string desktopFolder(const MachineProfile& profile) {
  std::ifstream in(profile.driveFolder('C') / ".config" / "user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    std::string t = text::trim(line);
    if (!text::startsWith(t, "XDG_DESKTOP_DIR=")) continue;
    std::string v = t.substr(16);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (text::startsWith(v, "$HOME/")) return "C:\\" + text::replaceAll(v.substr(6), "/", "\\");
    if (!v.empty() && v.front() == '/') return v;
  }
  return "C:\\Desktop";
}

}  // namespace

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return text::lowerAscii(a) < text::lowerAscii(b);
}

std::string RegistryKey::value(std::string_view name) const {
  auto it = values_.find(std::string(name));
  return it == values_.end() ? std::string() : it->second;
}

bool RegistryKey::has(std::string_view name) const {
  return values_.count(std::string(name)) > 0;
}

std::optional<std::string> LinuxDefaults::findFirebirdRoot() {
  std::vector<fs::path> candidates;
  if (const char* env = std::getenv("FIREBIRD"); env && *env) candidates.emplace_back(env);
  candidates.emplace_back("/opt/firebird");
  std::error_code ec;
  for (const fs::path& lib : {fs::path("/usr/lib"), fs::path("/usr/lib64")}) {
    std::vector<fs::path> roots{lib / "firebird"};
    for (fs::directory_iterator it(lib, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_directory(ec)) roots.push_back(it->path() / "firebird");
    for (const fs::path& r : roots) {
      candidates.push_back(r);
      for (fs::directory_iterator v(r, ec), end; !ec && v != end; v.increment(ec))
        candidates.push_back(v->path());
      ec.clear();
    }
  }
  for (const fs::path& c : candidates)
    if (isFirebirdRoot(c)) {
      std::string root = c.lexically_normal().string();
      return root.back() == '/' ? root : root + "/";
    }
  return std::nullopt;
}

LinuxDefaults LinuxDefaults::detect(const MachineProfile& profile) {
  LinuxDefaults d;
  // The key says that the server is installed; the folder that "{INTERBASEDIR}" names lies
  // on drive C:, as every target of a setup must (the installed server's own folder is the
  // system's, outside the drives).
  if (findFirebirdRoot()) d.keys[kInterBaseKey].set("RootDirectory", kInterBaseFolder);
  RegistryKey& shell = d.keys[kShellFoldersKey];
  shell.set("Programs", "C:\\.local\\share\\applications");
  shell.set("Start Menu", "C:\\.local\\share\\applications");
  shell.set("Startup", "C:\\.config\\autostart");
  shell.set("Desktop", desktopFolder(profile));
  d.windowsFolder = "C:\\Windows";
  d.systemFolder = "C:\\Windows\\System32";
  return d;
}

MachineRegistry::MachineRegistry(MachineProfile profile, LinuxDefaults defaults)
    : profile_(std::move(profile)), defaults_(std::move(defaults)) {}

MachineRegistry MachineRegistry::local(const MachineProfile& profile) {
  MachineRegistry registry(profile, LinuxDefaults::detect(profile));
  registry.detected_ = true;
  return registry;
}

void MachineRegistry::refresh() {
  if (!profile_.ini().path().empty()) profile_ = MachineProfile(profile_.ini().path());
  if (detected_) defaults_ = LinuxDefaults::detect(profile_);
}

std::optional<RegistryKey> MachineRegistry::openKey(std::string_view keyPath) const {
  auto def = defaults_.keys.find(std::string(keyPath));
  bool inProfile = profile_.ini().hasSection(keyPath);
  if (!inProfile && def == defaults_.keys.end()) return std::nullopt;
  RegistryKey key = def == defaults_.keys.end() ? RegistryKey() : def->second;
  if (inProfile)
    for (const std::string& name : profile_.ini().keys(keyPath))
      key.set(name, profile_.ini().readString(keyPath, name));
  return key;
}

std::string MachineRegistry::windowsFolder() const {
  return profile_.folder("Windows", defaults_.windowsFolder);
}

std::string MachineRegistry::systemFolder() const {
  return profile_.folder("System", defaults_.systemFolder);
}

}  // namespace klonar::platform
