#include "setup/engine/InstallCommonShim.h"

#include <filesystem>
#include <fstream>

#include "base/Error.h"
#include "base/Text.h"
#include "base/WinPath.h"
#include "framework/Log.h"
#include "platform/FileSystem.h"

namespace klonar::setup::shim {

bool IsSectionLine(std::string_view line) {
  return line.find('[') != std::string_view::npos && line.find(']') != std::string_view::npos;
}

int SplitKeyValue(std::string_view line, std::string& key, std::string& value) {
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return 0;
  key = text::trim(line.substr(0, eq));
  value = text::trim(line.substr(eq + 1));
  return static_cast<int>(eq) + 1;
}

bool IsYes(std::string_view t) {
  return text::trim(t) == "Y";
}

std::string SubstTag(std::string_view t, std::string_view tag, std::string_view value) {
  std::string s(t);
  if (tag.empty()) return s;
  size_t pos = s.find(tag);
  while (pos != std::string::npos) {
    s.replace(pos, tag.size(), value);
    pos = s.find(tag, pos + value.size());
  }
  return s;
}

std::string NameWithoutExt(std::string_view path) {
  std::string name = winpath::namePart(path);
  std::string ext = winpath::extension(name);
  return ext.empty() ? name : SubstTag(name, ext, "");
}

bool EndsWithBackslash(std::string_view t) {
  return !t.empty() && t.back() == '\\';
}

std::string ChooseStr(bool flag, std::string_view a, std::string_view b) {
  return std::string(flag ? a : b);
}

void CopyFileWithProgress(platform::FileSystem& fs, const std::string& source,
                          const std::string& destination, framework::Log* bar) {
  std::string dest = destination;
  if (fs.isDirectory(dest)) dest = winpath::directoryForm(dest) + winpath::namePart(source);
  std::ifstream in(fs.native(source), std::ios::binary);
  if (!in || fs.isDirectory(source)) throw Error(ErrorKind::File, "Cannot open file " + source);
  fs.createDirectories(winpath::folderDir(dest));
  namespace sfs = std::filesystem;
  std::error_code ec;
  auto perms = sfs::status(fs.native(dest), ec).permissions();
  if (!ec && sfs::exists(fs.native(dest), ec) &&
      (perms & sfs::perms::owner_write) == sfs::perms::none)
    throw Error(ErrorKind::File, "Cannot create file " + dest);
  std::ofstream out(fs.native(dest), std::ios::binary | std::ios::trunc);
  if (!out) throw Error(ErrorKind::File, "Cannot create file " + dest);
  std::int64_t size = fs.fileSize(source), done = 0;
  if (bar) bar->setFileProgress(0, size);
  char buf[8192];
  while (in) {
    in.read(buf, sizeof buf);
    std::streamsize n = in.gcount();
    if (n <= 0) break;
    out.write(buf, n);
    if (!out) throw Error(ErrorKind::File, "Stream write error");
    done += n;
    if (bar) bar->setFileProgress(done, size);
  }
  out.close();
  if (bar) bar->setFileProgress(0, size);
  sfs::last_write_time(fs.native(dest), sfs::last_write_time(fs.native(source), ec), ec);
}

void CopyDirectory(platform::FileSystem& fs, const std::string& source,
                   const std::string& destination, const std::string& subPath,
                   framework::Log& lines, framework::Log* bar) {
  lines.append("Копирование каталога: " + source);
  if (!fs.isDirectory(source)) throw Error(ErrorKind::File, "Cannot enter folder " + source);
  std::string last;
  std::vector<std::string> folders;
  std::string s = winpath::directoryForm(source);
  std::string t = winpath::directoryForm(winpath::directoryForm(destination) + subPath);
  auto entries = fs.list(source);
  if (entries.empty()) entries.push_back({"", false});
  for (const auto& e : entries) {
    if (t != last) {
      if (fs.createDirectories(t))
        lines.append("Создан каталог: " + t);
      else
        lines.append("Ошибка! Не создан каталог: " + t);
      last = t;
    }
    if (e.name.empty()) continue;
    if (e.isDirectory) {
      folders.push_back(e.name);
      continue;
    }
    try {
      CopyFileWithProgress(fs, s + e.name, t + e.name, bar);
      lines.append("Скопирован файл: " + s + e.name);
    } catch (const Error&) {
      lines.append("Ошибка! Не скопирован файл: " + s + e.name);
    }
  }
  for (const std::string& f : folders)
    CopyDirectory(fs, winpath::directoryForm(s + f), destination,
                  winpath::directoryForm(winpath::directoryForm(subPath) + f), lines, bar);
}

}  // namespace klonar::setup::shim
