#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace klonar::platform {
class FileSystem;
}

namespace klonar::shell {

// The desktop settings: an ini file named like the program with the extension ".dsk",
// section "TfmSet_Desktop". Flags are written "Y"/"N" and read as set only when the trimmed
// value is "Y"; a missing key keeps its default.
struct DesktopSettings {
  std::uint32_t Color = 0x00313131;  // the workspace colour ("Color", colour text form)
  bool Tray = true;
  bool FoneMusic = false;
  bool AlgPoPoradk = false;  // play the music in order
  bool AlgSluch = true;      // play the music at random
  int TypeMenu = 0;          // 0 XP colour map, 1 standard, 2 twilight
  int TypeFone = 0;
  std::string DrawPath;
  std::string SkinFileName;  // empty: no skin
  std::string BeginColor = "clBlue";
  std::string EndColor = "clBlack";

  enum class PlayOrder { Sequential, Random };
  // Random when AlgSluch is set (it wins over AlgPoPoradk), else sequential.
  PlayOrder playOrder() const { return AlgSluch ? PlayOrder::Random : PlayOrder::Sequential; }

  // The program's own file: its name with the extension ".dsk" in its data folder
  // (platform::DataFolder).
  static std::string defaultPath();
  // Reads the file; a missing file or key gives the defaults.
  static DesktopSettings load(const platform::FileSystem& fs, std::string_view path);
  // Writes every key (keeping the file's other sections). Throws Error (kind FileError)
  // when the file cannot be written.
  void save(platform::FileSystem& fs, std::string_view path) const;
};

}  // namespace klonar::shell
