#pragma once

#include <string>

#include "platform/FileSystem.h"

namespace klonar::setup {

// A file system that resolves relative paths against a working folder of its own (the
// setup program's current folder, given in the system's form) and passes everything else
// to another file system. An empty path stays empty, so it names nothing.
class WorkingFolderFileSystem : public platform::FileSystem {
 public:
  WorkingFolderFileSystem(platform::FileSystem& inner, std::string workingFolder)
      : inner_(inner), workingFolder_(std::move(workingFolder)) {}

  std::filesystem::path native(std::string_view path) const override;
  const std::string& workingFolder() const { return workingFolder_; }

 private:
  platform::FileSystem& inner_;
  std::string workingFolder_;
};

}  // namespace klonar::setup
