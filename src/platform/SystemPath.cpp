#include "platform/SystemPath.h"

#include "base/Text.h"

namespace klonar::platform {

std::string toSystemPath(const MachineProfile& profile, const std::filesystem::path& native) {
  std::string path = native.lexically_normal().string();
  std::string best;
  char bestLetter = 0;
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    std::string root = profile.driveFolder(letter).lexically_normal().string();
    while (root.size() > 1 && root.back() == '/')
      root.pop_back();
    bool inside =
        path == root || (text::startsWith(path, root) && (root == "/" || path[root.size()] == '/'));
    if (inside && root.size() > best.size()) {
      best = root;
      bestLetter = letter;
    }
  }
  if (!bestLetter) return path;
  std::string rest = path.substr(best == "/" ? 1 : best.size());
  while (!rest.empty() && rest.front() == '/')
    rest.erase(0, 1);
  return std::string(1, bestLetter) + ":\\" + text::replaceAll(rest, "/", "\\");
}

std::string shownPath(std::string_view path) {
  if (!path.empty() && path.front() == '/') return text::replaceAll(path, "\\", "/");
  return text::replaceAll(path, "/", "\\");
}

}  // namespace klonar::platform
