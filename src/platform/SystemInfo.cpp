#include "platform/SystemInfo.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "base/Text.h"

namespace klonar::platform {

std::string networkUserName() {
  std::string name;
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) name = pw->pw_name;
  if (name.empty())
    if (const char* u = std::getenv("USER")) name = u;
  return text::left(name, 260);
}

std::filesystem::path programPath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : p;
}

std::filesystem::path programFolder() {
  return programPath().parent_path();
}

std::string programFileName() {
  return programPath().filename().string();
}

}  // namespace klonar::platform
