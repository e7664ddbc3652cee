#include "platform/LocalFileSystem.h"

#include <cctype>

namespace klonar::platform {

LocalFileSystem::LocalFileSystem(MachineProfile profile) : profile_(std::move(profile)) {}

LocalFileSystem& LocalFileSystem::instance() {
  static LocalFileSystem fs;
  return fs;
}

std::filesystem::path LocalFileSystem::native(std::string_view path) const {
  std::string p(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
    std::filesystem::path root = profile_.driveFolder(p[0]);
    std::string rest = p.substr(2);
    size_t b = 0;
    while (b < rest.size() && rest[b] == '/')
      ++b;
    rest = rest.substr(b);
    return rest.empty() ? root : root / rest;
  }
  return std::filesystem::path(p);
}

}  // namespace klonar::platform
