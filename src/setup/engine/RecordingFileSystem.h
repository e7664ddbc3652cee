#pragma once

#include "platform/FileSystem.h"
#include "setup/engine/InstallManifest.h"

namespace klonar::setup {

// Passes every operation to another file system and records in a manifest what it creates:
// the folders it makes (only those that did not exist, parents first), the files it puts
// in place (replace(), writeFile()) with the size and SHA-256 they have afterwards, and the
// files it moves aside (move()). A file this run wrote and then moves is recorded at its
// new place; moving an old file back to where it came from drops its backup record. Paths
// are recorded in drive form (onMappedDrive); what lies on no mapped drive is not recorded.
class RecordingFileSystem : public platform::FileSystem {
 public:
  RecordingFileSystem(platform::FileSystem& inner, InstallManifest& manifest)
      : inner_(inner), manifest_(manifest) {}

  std::filesystem::path native(std::string_view path) const override { return inner_.native(path); }
  std::optional<std::string> onMappedDrive(std::string_view path) const override {
    return inner_.onMappedDrive(path);
  }
  std::optional<std::filesystem::path> writablePath(std::string_view path,
                                                    std::string* why = nullptr) const override {
    return inner_.writablePath(path, why);
  }

  bool createDirectories(std::string_view path, std::string* why = nullptr) override;
  bool createDirectory(std::string_view path, std::string* why = nullptr) override;
  bool move(std::string_view from, std::string_view to, std::string* why = nullptr) override;
  bool replace(std::string_view from, std::string_view to, std::string* why = nullptr) override;
  bool writeFile(std::string_view path, std::string_view bytes,
                 std::string* why = nullptr) override;

 private:
  void recordFile(std::string_view path);
  platform::FileSystem& inner_;
  InstallManifest& manifest_;
};

}  // namespace klonar::setup
