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

// The file system that holds a path, as far as a writer is concerned.
struct VolumeSpace {
  std::uint64_t device = 0;     // identity of the file system (two paths on one share it)
  std::uint64_t available = 0;  // bytes an unprivileged writer may still use
  std::uint64_t blockSize = 0;  // the unit in which files take space
};

// The file system as the core sees it: every path is in the system's own form (Windows
// paths with "\", a leading drive letter mapped by the machine profile). Operations that
// can fail return false and, when why is given, put the system's reason there.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The native path of a system path: "\" becomes "/", a leading drive "X:" (any letter
  // case) becomes the folder mapped to that drive, ".." never climbs above a drive's root
  // and a path rooted without a drive ("\x") is on the drive of the working folder (else
  // C:). A native absolute path ("/x") passes unchanged; a relative one stays relative to
  // the working folder.
  virtual std::filesystem::path native(std::string_view path) const = 0;
  // The path in drive form when it lies on a mapped drive: "X:\a\b" with the letter in upper
  // case, ".." resolved below the drive's root and no trailing separator (a drive's root is
  // "X:\"); nothing when it lies on no mapped drive. The base class maps no drives.
  virtual std::optional<std::string> onMappedDrive(std::string_view path) const;
  // The native path at which a write may go; nothing, with the reason in why, when this
  // file system refuses to write there. Every operation below that creates, changes or
  // removes something asks it first; the base class allows every path.
  virtual std::optional<std::filesystem::path> writablePath(std::string_view path,
                                                            std::string* why = nullptr) const;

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
  // Moves a file or folder; the target must not exist. Works across file systems: a file
  // is copied under the target's partial name (partialFileName) and renamed into place
  // before the source goes, so the target is never a file cut short.
  virtual bool move(std::string_view from, std::string_view to, std::string* why = nullptr);
  // Renames the file from over to at once, replacing an existing file; both must lie on
  // one file system. What was at to is either still there or wholly replaced.
  virtual bool replace(std::string_view from, std::string_view to, std::string* why = nullptr);
  // Called before a file is written at path by any means (its partial file included):
  // replaceFile and the payload copies call it first and give up when it returns false. A
  // file system that keeps a record of what it changes writes it down here; the base class
  // allows every write.
  virtual bool beginWrite(std::string_view path, std::string* why = nullptr);
  // Called before a copy makes these folders and writes these files, all in one go, so that
  // a file system that keeps a record writes them down at once rather than one by one; what
  // was announced may still not be made. The base class allows everything.
  virtual bool announce(const std::vector<std::string>& folders,
                        const std::vector<std::string>& files, std::string* why = nullptr);
  // Whole contents of a file, or nothing when it cannot be read.
  virtual std::optional<std::string> readFile(std::string_view path,
                                              std::string* why = nullptr) const;
  // Writes (replacing) a whole file.
  virtual bool writeFile(std::string_view path, std::string_view bytes, std::string* why = nullptr);
  // Writes a whole file under its partial name (partialFileName) and renames it into place
  // with replace(), so the path holds either its old content or the whole new one, also
  // when the disk fills up or the process is ended on the way. An existing file keeps its
  // permissions; a new one is executable for those who may read it when executable is set.
  // The folder is not created; the partial file does not outlive a failure.
  bool replaceFile(std::string_view path, std::string_view bytes, std::string* why = nullptr,
                   bool executable = false);
  // Writes (replacing) a whole file that only its owner may read and write (mode 0600),
  // whether it is new or existed with wider rights.
  virtual bool writePrivateFile(std::string_view path, std::string_view bytes,
                                std::string* why = nullptr);
  // Entries of a folder sorted by name; empty when it cannot be read.
  virtual std::vector<DirEntry> list(std::string_view path) const;
  // The file system that holds the path, or its nearest existing parent folder when the
  // path does not exist yet; nothing when none is found.
  virtual std::optional<VolumeSpace> volume(std::string_view path) const;
};

// The name under which a file is written before it is renamed into place: a hidden name
// in the same folder, ".<name>.klonar-part". A run ended half-way leaves at most that
// file, and the next write of the same path starts it afresh.
std::string partialFileName(std::string_view path);

// An ini file read through the file system; a missing or unreadable file reads as empty.
IniFile readIniFile(const FileSystem& fs, std::string_view path);

}  // namespace klonar::platform
