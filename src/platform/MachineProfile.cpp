#include "platform/MachineProfile.h"

#include <cctype>
#include <cstdlib>

#include "base/Text.h"

namespace klonar::platform {
namespace {

std::filesystem::path homeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::filesystem::path(home) : std::filesystem::path("/");
}

}  // namespace

MachineProfile::MachineProfile() = default;

MachineProfile::MachineProfile(const std::filesystem::path& file) : ini_(file) {
  for (const std::string& key : ini_.keys("Drives")) {
    std::string k = text::trim(key);
    if (k.empty()) continue;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
    std::string folder = ini_.readString("Drives", key);
    if (!folder.empty()) drives_[letter] = folder;
  }
}

std::filesystem::path MachineProfile::defaultLocation() {
  if (const char* p = std::getenv("KLONAR_MACHINE"); p && *p) return p;
  return homeFolder() / ".config" / "klonar" / "machine.ini";
}

MachineProfile MachineProfile::load() {
  return MachineProfile(defaultLocation());
}

std::string MachineProfile::registryValue(std::string_view keyPath, std::string_view name) const {
  return ini_.readString(keyPath, name);
}

bool MachineProfile::hasRegistryValue(std::string_view keyPath, std::string_view name) const {
  return ini_.hasKey(keyPath, name);
}

std::string MachineProfile::value(std::string_view section, std::string_view name,
                                  std::string_view def) const {
  return ini_.hasKey(section, name) ? ini_.readString(section, name) : std::string(def);
}

std::filesystem::path MachineProfile::driveFolder(char letter) const {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (auto it = drives_.find(letter); it != drives_.end()) return it->second;
  if (letter == 'C') return homeFolder();
  return std::filesystem::path("/mnt") /
         std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
}

void MachineProfile::setDrive(char letter, const std::filesystem::path& folder) {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  drives_[letter] = folder;
  ini_.writeString("Drives", std::string(1, letter), folder.string());
}

bool MachineProfile::isMapped(char letter) const {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return letter == 'C' || drives_.count(letter) > 0;
}

std::string MachineProfile::folder(std::string_view name, std::string_view def) const {
  return value("Folders", name, def);
}

}  // namespace klonar::platform
