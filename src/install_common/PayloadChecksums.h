#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace klonar::platform {
class FileSystem;
}

namespace klonar::install {

// The checksum list of an installer folder, "<script name>.sha256" beside the script, in
// the format of sha256sum: one line per payload file with its SHA-256 in hex, two blanks
// and its path relative to the installer folder, "/" between the parts, each part as the
// file system spells it. A path holding a backslash or a line break is escaped as
// sha256sum escapes it (the line starts with "\"), so that
// `cd <installer folder> && sha256sum -c <script name>.sha256` checks the payload.
class PayloadChecksums {
 public:
  struct Entry {
    std::string path;  // relative to the installer folder, "/" between the parts
    std::string sha256;
  };

  std::vector<Entry> entries;

  // The list's path for a script: its folder, its name without extension, ".sha256".
  static std::string pathFor(std::string_view scriptPath);
  // The lines of the list, each ended by LF.
  std::string text() const;
  // The entries of a list; lines that do not parse are left out.
  static PayloadChecksums parse(std::string_view text);
  // Adds every file at the given system paths (a folder with all the files below it) that
  // lies inside the installer folder root. Returns false, with the path in failed, when a
  // file cannot be read.
  bool add(const platform::FileSystem& fs, std::string_view root,
           const std::vector<std::string>& paths, std::string* failed = nullptr);
};

}  // namespace klonar::install
