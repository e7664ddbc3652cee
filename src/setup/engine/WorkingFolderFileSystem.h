#pragma once

#include <string>

#include "platform/FileSystem.h"

namespace klonar::setup {

// A file system that resolves relative paths against a working folder of its own (the
// setup program's current folder, given in the system's form), puts a path rooted without
// a drive ("\x") on the working folder's drive (else C:), and passes everything else to
// another file system. An empty path stays empty, so it names nothing.
//
// With targetsOnMappedDrives every write (creating, changing, moving or removing a file or
// folder) must land on a mapped drive of the inner file system; anything else is refused
// with the reason "Invalid path", so an installation never writes outside the folders the
// machine's drives stand for; a drive whose folder does not exist refuses every write (a
// damaged machine profile never makes the folder it names). Reading is not limited: the
// payload may lie anywhere.
class WorkingFolderFileSystem : public platform::FileSystem {
 public:
  WorkingFolderFileSystem(platform::FileSystem& inner, std::string workingFolder,
                          bool targetsOnMappedDrives = false)
      : inner_(inner), workingFolder_(std::move(workingFolder)), strict_(targetsOnMappedDrives) {}

  std::filesystem::path native(std::string_view path) const override;
  std::optional<std::string> onMappedDrive(std::string_view path) const override;
  std::optional<std::filesystem::path> writablePath(std::string_view path,
                                                    std::string* why = nullptr) const override;
  const std::string& workingFolder() const { return workingFolder_; }

 private:
  // The path with the working folder's part added: relative paths joined to it, rooted ones
  // given its drive; every other path as it is.
  std::string resolved(std::string_view path) const;
  platform::FileSystem& inner_;
  std::string workingFolder_;
  bool strict_;
};

}  // namespace klonar::setup
