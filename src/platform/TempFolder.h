#pragma once

#include <filesystem>
#include <string_view>

namespace klonar::platform {

// Creates a new, empty folder below the system's temporary folder, named from the prefix.
std::filesystem::path makeTempFolder(std::string_view prefix);

// A temporary folder removed, with its contents, when the object goes.
class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "klonar");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace klonar::platform
