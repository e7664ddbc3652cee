#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/IniFile.h"

namespace klonar::platform {

struct DirEntry {
  std::string name;
  bool isDirectory = false;
};

// The file system as the core sees it: every path is in the system's own form (Windows
// paths with "\", a leading drive letter mapped by the machine profile). Operations that
// can fail return false and, when why is given, put the system's reason there.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The native path of a system path: "\" becomes "/", a leading drive "X:" (any letter
  // case) becomes the folder mapped to that drive, other absolute paths pass unchanged and
  // relative ones stay relative to the working folder.
  virtual std::filesystem::path native(std::string_view path) const = 0;

  virtual bool exists(std::string_view path) const;
  virtual bool isDirectory(std::string_view path) const;
  virtual bool isFile(std::string_view path) const;
  // -1 when the file does not exist.
  virtual std::int64_t fileSize(std::string_view path) const;
  // Creates the folder and any missing parents; true when it exists afterwards.
  virtual bool createDirectories(std::string_view path, std::string* why = nullptr);
  // Creates one folder whose parent must exist.
  virtual bool createDirectory(std::string_view path, std::string* why = nullptr);
  virtual bool removeFile(std::string_view path, std::string* why = nullptr);
  // Removes an empty folder.
  virtual bool removeDirectory(std::string_view path, std::string* why = nullptr);
  // Moves a file or folder; the target must not exist. Works across file systems.
  virtual bool move(std::string_view from, std::string_view to, std::string* why = nullptr);
  // Whole contents of a file, or nothing when it cannot be read.
  virtual std::optional<std::string> readFile(std::string_view path,
                                              std::string* why = nullptr) const;
  // Writes (replacing) a whole file.
  virtual bool writeFile(std::string_view path, std::string_view bytes, std::string* why = nullptr);
  // Writes (replacing) a whole file that only its owner may read and write (mode 0600),
  // whether it is new or existed with wider rights.
  virtual bool writePrivateFile(std::string_view path, std::string_view bytes,
                                std::string* why = nullptr);
  // Entries of a folder sorted by name; empty when it cannot be read.
  virtual std::vector<DirEntry> list(std::string_view path) const;
};

// An ini file read through the file system; a missing or unreadable file reads as empty.
IniFile readIniFile(const FileSystem& fs, std::string_view path);

}  // namespace klonar::platform
