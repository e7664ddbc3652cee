#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/IniFile.h"

namespace klonar::platform {

// The machine profile stands in for the registry and the shell folders: an ini file with
// one section per registry key (named as the key, for example
// "HKEY_LOCAL_MACHINE\Software\Borland\Interbase\CurrentVersion"), a [Drives] section
// mapping drive letters to native folders and a [Folders] section (Windows, System).
// Paths in it are in the system's own form and may start with a drive.
class MachineProfile {
 public:
  // An empty profile: every value falls back to its default.
  MachineProfile();
  // Reads the profile from an ini file (a missing file gives an empty profile).
  explicit MachineProfile(const std::filesystem::path& file);
  // The profile of $KLONAR_MACHINE, else ~/.config/klonar/machine.ini.
  static MachineProfile load();
  // Where load() reads from.
  static std::filesystem::path defaultLocation();

  // A registry value: section = key path, name = value name. Empty when absent.
  std::string registryValue(std::string_view keyPath, std::string_view name) const;
  bool hasRegistryValue(std::string_view keyPath, std::string_view name) const;
  // A value of any section.
  std::string value(std::string_view section, std::string_view name,
                    std::string_view def = {}) const;

  // The native folder a drive letter maps to: the [Drives] entry, else the user's home
  // folder for C: and /mnt/<letter> for the others.
  std::filesystem::path driveFolder(char letter) const;
  void setDrive(char letter, const std::filesystem::path& folder);
  // True when the [Drives] section (or setDrive) names the drive; C: is always mapped.
  bool isMapped(char letter) const;

  // A [Folders] entry (Windows, System) in the system's own form; def when absent.
  std::string folder(std::string_view name, std::string_view def = {}) const;

  IniFile& ini() { return ini_; }
  const IniFile& ini() const { return ini_; }

 private:
  IniFile ini_;
  std::map<char, std::filesystem::path> drives_;
};

}  // namespace klonar::platform
