#include "platform/LocalFileSystem.h"

#include <cctype>

#include "base/Text.h"
#include "base/WinPath.h"
#include "platform/SystemPath.h"

namespace klonar::platform {
namespace {

char upperLetter(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

LocalFileSystem::LocalFileSystem(MachineProfile profile) : profile_(std::move(profile)) {}

LocalFileSystem& LocalFileSystem::instance() {
  static LocalFileSystem fs;
  return fs;
}

char LocalFileSystem::workingDrive() const {
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  if (ec) return 'C';
  std::string system = toSystemPath(profile_, cwd);
  return winpath::hasDrive(system) ? upperLetter(system[0]) : 'C';
}

std::filesystem::path LocalFileSystem::native(std::string_view path) const {
  char drive = 0;
  std::string_view rest;
  if (winpath::hasDrive(path)) {
    drive = path[0];
    rest = path.substr(2);
  } else if (winpath::isRootedWithoutDrive(path)) {
    drive = workingDrive();
    rest = path;
  }
  if (drive) {
    std::filesystem::path root = profile_.driveFolder(drive);
    std::string below = text::replaceAll(winpath::resolveDots(rest), "\\", "/");
    if (below.empty()) return root;
    // A folder written with its final separator keeps it.
    return root / (winpath::endsWithBackslash(rest) ? below + "/" : below);
  }
  return std::filesystem::path(text::replaceAll(path, "\\", "/"));
}

std::optional<std::string> LocalFileSystem::onMappedDrive(std::string_view path) const {
  std::string p;
  if (winpath::hasDrive(path)) {
    p = std::string(path);
  } else if (winpath::isRootedWithoutDrive(path)) {
    p = std::string(1, workingDrive()) + ":" + std::string(path);
  } else if (!path.empty() && path[0] == '/') {
    p = toSystemPath(profile_, text::replaceAll(path, "\\", "/"));
  } else if (!path.empty()) {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) return std::nullopt;
    p = winpath::join(toSystemPath(profile_, cwd), path);
  }
  if (!winpath::hasDrive(p) || !profile_.isMapped(p[0])) return std::nullopt;
  return std::string(1, upperLetter(p[0])) + ":\\" + winpath::resolveDots(p.substr(2));
}

}  // namespace klonar::platform
