#include "base/WinPath.h"

#include <cctype>
#include <vector>

namespace klonar::winpath {
namespace {

size_t lastSeparator(std::string_view p, bool withColon) {
  for (size_t i = p.size(); i > 0; --i) {
    char c = p[i - 1];
    if (isSeparator(c) || (withColon && c == ':')) return i - 1;
  }
  return std::string_view::npos;
}

bool isLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

std::string directoryForm(std::string_view path) {
  if (path.empty()) return {};
  char last = path.back();
  if (isSeparator(last) || last == ':') return std::string(path);
  if (path.size() == 1 && isLetter(path[0])) return std::string(path) + ":\\";
  return std::string(path) + "\\";
}

bool endsWithBackslash(std::string_view path) {
  return !path.empty() && isSeparator(path.back());
}

std::string namePart(std::string_view path) {
  size_t p = lastSeparator(path, true);
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string folderPart(std::string_view path) {
  size_t p = lastSeparator(path, true);
  return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string folderDir(std::string_view path) {
  std::string f = folderPart(path);
  if (f.size() > 1 && isSeparator(f.back()) && f[f.size() - 2] != ':') f.pop_back();
  return f;
}

std::string extension(std::string_view path) {
  std::string name = namePart(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string changeExtension(std::string_view path, std::string_view ext) {
  size_t sep = lastSeparator(path, true);
  size_t dot = path.rfind('.');
  std::string base(path);
  if (dot != std::string_view::npos && (sep == std::string_view::npos || dot > sep))
    base = std::string(path.substr(0, dot));
  return base + std::string(ext);
}

std::string nameWithoutExtension(std::string_view path) {
  std::string name = namePart(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string withoutTrailingSeparator(std::string_view path) {
  if (path.size() <= 1 || !isSeparator(path.back())) return std::string(path);
  if (path.size() == 3 && path[1] == ':') return std::string(path);
  return std::string(path.substr(0, path.size() - 1));
}

std::string join(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (isSeparator(a.back()) || a.back() == ':') return std::string(a) + std::string(b);
  return std::string(a) + "\\" + std::string(b);
}

bool isAbsolute(std::string_view path) {
  if (path.empty()) return false;
  if (isSeparator(path[0])) return true;
  return path.size() >= 2 && isLetter(path[0]) && path[1] == ':';
}

bool hasDrive(std::string_view path) {
  return path.size() >= 2 && isLetter(path[0]) && path[1] == ':';
}

bool isRootedWithoutDrive(std::string_view path) {
  return !path.empty() && path[0] == '\\';
}

std::string resolveDots(std::string_view pathBelowRoot) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= pathBelowRoot.size(); ++i) {
    if (i < pathBelowRoot.size() && !isSeparator(pathBelowRoot[i])) continue;
    std::string_view part = pathBelowRoot.substr(start, i - start);
    start = i + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(part);
    }
  }
  std::string out;
  for (std::string_view part : parts) {
    if (!out.empty()) out += '\\';
    out += part;
  }
  return out;
}

}  // namespace klonar::winpath
