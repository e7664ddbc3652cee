#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/MachineProfile.h"

namespace klonar::platform {

// The registry keys the setup program reads.
inline constexpr const char* kInterBaseKey =
    "HKEY_LOCAL_MACHINE\\Software\\Borland\\Interbase\\CurrentVersion";
inline constexpr const char* kShellFoldersKey =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Orders texts ignoring ASCII letter case, as registry names compare.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

// The string values of one opened registry key.
class RegistryKey {
 public:
  RegistryKey() = default;
  explicit RegistryKey(std::map<std::string, std::string, NoCaseLess> values)
      : values_(std::move(values)) {}
  // The value of that name; empty when the key has no such value.
  std::string value(std::string_view name) const;
  bool has(std::string_view name) const;
  void set(std::string name, std::string value) { values_[std::move(name)] = std::move(value); }
  const std::map<std::string, std::string, NoCaseLess>& values() const { return values_; }

 private:
  std::map<std::string, std::string, NoCaseLess> values_;
};

// The database server's folder of a machine whose profile names none: the folder on drive
// C: that "{INTERBASEDIR}" stands for (its UDF, its examples).
inline constexpr const char* kInterBaseFolder = "C:\\.local\\share\\firebird\\";

// What a Linux machine offers where its profile is silent: kInterBaseFolder as the
// database server's root where Firebird is installed, the XDG folders of the user as shell
// folders, and a Windows and system folder on drive C:. The user's home folder is drive C: (the
// machine's view of it), so a profile that maps C: into a sandbox keeps these defaults inside it.
struct LinuxDefaults {
  std::map<std::string, RegistryKey, NoCaseLess> keys;
  std::string windowsFolder;
  std::string systemFolder;

  // The defaults of this machine: kInterBaseKey with RootDirectory = kInterBaseFolder (no
  // key when no Firebird is installed); kShellFoldersKey with Programs and
  // "Start Menu" = C:\.local\share\applications, Startup = C:\.config\autostart and
  // Desktop = the XDG desktop folder (C:\Desktop unless user-dirs.dirs names another);
  // Windows = C:\Windows, System = C:\Windows\System32.
  static LinuxDefaults detect(const MachineProfile& profile);
  // The native folder of the installed Firebird, ending in "/" ($FIREBIRD, /opt/firebird or
  // the distribution's library folder); nothing when none is found.
  static std::optional<std::string> findFirebirdRoot();
};

// The registry and the system folders as the machine profile gives them, completed by the
// Linux defaults: a key opens when the profile has its section or the defaults have it; a
// value the profile's section lacks comes from the defaults' key of the same name.
class MachineRegistry {
 public:
  MachineRegistry(MachineProfile profile, LinuxDefaults defaults);
  // The registry of this machine: its profile and detected defaults.
  static MachineRegistry local(const MachineProfile& profile);

  // Opens a key (read-only, never created); nothing when it does not exist.
  std::optional<RegistryKey> openKey(std::string_view keyPath) const;
  // Reads the profile file and detects the defaults again, as far as they came from there
  // (a program may have changed them since); given values stay as they are.
  void refresh();
  // [Folders] Windows and System of the profile, else the defaults.
  std::string windowsFolder() const;
  std::string systemFolder() const;

 private:
  MachineProfile profile_;
  LinuxDefaults defaults_;
  bool detected_ = false;
};

}  // namespace klonar::platform
