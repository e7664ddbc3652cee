#include "shell/DesktopSettings.h"

#include "base/Error.h"
#include "base/IniFile.h"
#include "base/WinPath.h"
#include "platform/DataFolder.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "shell/WorkspaceColors.h"

namespace klonar::shell {
namespace {

constexpr const char* kSection = "TfmSet_Desktop";

}  // namespace

std::string DesktopSettings::defaultPath() {
  return platform::DataFolder::of().file(
      winpath::changeExtension(platform::programFileName(), ".dsk"));
}

DesktopSettings DesktopSettings::load(const platform::FileSystem& fs, std::string_view path) {
  IniFile ini = platform::readIniFile(fs, path);
  DesktopSettings s;
  if (auto c = colorFromText(ini.readString(kSection, "Color", colorToText(s.Color)))) s.Color = *c;
  s.Tray = ini.readFlag(kSection, "Tray", s.Tray);
  s.FoneMusic = ini.readFlag(kSection, "FoneMusic", s.FoneMusic);
  s.AlgPoPoradk = ini.readFlag(kSection, "AlgPoPoradk", s.AlgPoPoradk);
  s.AlgSluch = ini.readFlag(kSection, "AlgSluch", s.AlgSluch);
  s.TypeMenu = static_cast<int>(ini.readInt(kSection, "TypeMenu", s.TypeMenu));
  s.TypeFone = static_cast<int>(ini.readInt(kSection, "TypeFone", s.TypeFone));
  s.DrawPath = ini.readString(kSection, "DrawPath", s.DrawPath);
  s.SkinFileName = ini.readString(kSection, "SkinFileName", s.SkinFileName);
  s.BeginColor = ini.readString(kSection, "BeginColor", s.BeginColor);
  s.EndColor = ini.readString(kSection, "EndColor", s.EndColor);
  return s;
}

void DesktopSettings::save(platform::FileSystem& fs, std::string_view path) const {
  IniFile ini = platform::readIniFile(fs, path);
  ini.writeString(kSection, "Color", colorToText(Color));
  ini.writeFlag(kSection, "Tray", Tray);
  ini.writeFlag(kSection, "FoneMusic", FoneMusic);
  ini.writeFlag(kSection, "AlgPoPoradk", AlgPoPoradk);
  ini.writeFlag(kSection, "AlgSluch", AlgSluch);
  ini.writeInt(kSection, "TypeMenu", TypeMenu);
  ini.writeInt(kSection, "TypeFone", TypeFone);
  ini.writeString(kSection, "DrawPath", DrawPath);
  ini.writeString(kSection, "SkinFileName", SkinFileName);
  ini.writeString(kSection, "BeginColor", BeginColor);
  ini.writeString(kSection, "EndColor", EndColor);
  std::string why;
  if (!fs.writeFile(path, ini.serialize(), &why))
    throw Error(ErrorKind::File, "Не удаётся записать файл " + std::string(path) + ": " + why);
}

}  // namespace klonar::shell
