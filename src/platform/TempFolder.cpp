#include "platform/TempFolder.h"

#include <stdlib.h>

#include <string>

#include "base/Error.h"

namespace klonar::platform {

std::filesystem::path makeTempFolder(std::string_view prefix) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data()))
    throw Error(ErrorKind::File, "Не удаётся создать временный каталог " + pattern);
  return pattern;
}

TempFolder::TempFolder(std::string_view prefix) : path_(makeTempFolder(prefix)) {}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace klonar::platform
