#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "base/WinPath.h"
#include "platform/PartialFileGuard.h"

namespace klonar::platform {
namespace fs = std::filesystem;
namespace {

bool fail(std::string* why, const std::error_code& ec) {
  if (why) *why = ec.message();
  return false;
}

bool fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

bool writeAll(int fd, std::string_view bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string partialFileName(std::string_view path) {
  return winpath::folderPart(path) + "." + winpath::namePart(path) + ".klonar-part";
}

std::optional<std::string> FileSystem::onMappedDrive(std::string_view) const {
  return std::nullopt;
}

std::optional<fs::path> FileSystem::writablePath(std::string_view path, std::string*) const {
  return native(path);
}

bool FileSystem::exists(std::string_view path) const {
  std::error_code ec;
  return !path.empty() && fs::exists(native(path), ec);
}

bool FileSystem::isDirectory(std::string_view path) const {
  std::error_code ec;
  return !path.empty() && fs::is_directory(native(path), ec);
}

bool FileSystem::isFile(std::string_view path) const {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(native(path), ec);
}

std::int64_t FileSystem::fileSize(std::string_view path) const {
  std::error_code ec;
  auto size = fs::file_size(native(path), ec);
  return ec ? -1 : static_cast<std::int64_t>(size);
}

bool FileSystem::createDirectories(std::string_view path, std::string* why) {
  std::optional<fs::path> p = writablePath(path, why);
  if (!p) return false;
  std::error_code ec;
  fs::create_directories(*p, ec);
  if (fs::is_directory(*p)) return true;
  return ec ? fail(why, ec) : fail(why, "Not a directory");
}

bool FileSystem::createDirectory(std::string_view path, std::string* why) {
  std::optional<fs::path> p = writablePath(path, why);
  if (!p) return false;
  std::error_code ec;
  if (fs::create_directory(*p, ec)) return true;
  if (ec) return fail(why, ec);
  return fs::is_directory(*p) ? true : fail(why, "File exists");
}

bool FileSystem::removeFile(std::string_view path, std::string* why) {
  std::optional<fs::path> p = writablePath(path, why);
  if (!p) return false;
  std::error_code ec;
  if (fs::is_directory(*p, ec)) return fail(why, "Is a directory");
  if (fs::remove(*p, ec)) return true;
  return ec ? fail(why, ec) : fail(why, "No such file or directory");
}

bool FileSystem::removeDirectory(std::string_view path, std::string* why) {
  std::optional<fs::path> p = writablePath(path, why);
  if (!p) return false;
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(*p, ec))) return fail(why, "Not a directory");
  if (fs::remove(*p, ec)) return true;
  return fail(why, ec);
}

bool FileSystem::move(std::string_view from, std::string_view to, std::string* why) {
  std::optional<fs::path> a = writablePath(from, why);
  if (!a) return false;
  std::optional<fs::path> b = writablePath(to, why);
  if (!b) return false;
  std::error_code ec;
  if (!fs::exists(*a, ec)) return fail(why, "No such file or directory");
  if (fs::exists(*b, ec)) return fail(why, "File exists");
  fs::rename(*a, *b, ec);
  if (!ec) return true;
  if (ec != std::errc::cross_device_link) return fail(why, ec);
  ec.clear();
  if (fs::is_regular_file(*a, ec)) {
    // Whole or not at all at the target: through its partial name, renamed into place.
    std::optional<fs::path> partial = writablePath(partialFileName(to), why);
    if (!partial) return false;
    fs::remove(*partial, ec);
    PartialFileGuard guard(*partial);
    fs::copy_file(*a, *partial, fs::copy_options::overwrite_existing, ec);
    if (!ec && ::rename(partial->c_str(), b->c_str()) != 0)
      ec.assign(errno, std::generic_category());
    if (ec) {
      std::error_code ignored;
      fs::remove(*partial, ignored);
      return fail(why, ec);
    }
  } else {
    fs::copy(*a, *b, fs::copy_options::recursive, ec);
    if (ec) return fail(why, ec);
  }
  fs::remove_all(*a, ec);
  return ec ? fail(why, ec) : true;
}

bool FileSystem::replace(std::string_view from, std::string_view to, std::string* why) {
  std::optional<fs::path> a = writablePath(from, why);
  if (!a) return false;
  std::optional<fs::path> b = writablePath(to, why);
  if (!b) return false;
  if (::rename(a->c_str(), b->c_str()) == 0) return true;
  return fail(why, std::strerror(errno));
}

bool FileSystem::beginWrite(std::string_view, std::string*) {
  return true;
}

bool FileSystem::announce(const std::vector<std::string>&, const std::vector<std::string>&,
                          std::string*) {
  return true;
}

std::optional<std::string> FileSystem::readFile(std::string_view path, std::string* why) const {
  fs::path p = native(path);
  std::error_code ec;
  if (fs::is_directory(p, ec)) {
    fail(why, "Is a directory");
    return std::nullopt;
  }
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    fail(why, fs::exists(p, ec) ? "Permission denied" : "No such file or directory");
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return std::move(ss).str();
}

bool FileSystem::writeFile(std::string_view path, std::string_view bytes, std::string* why) {
  std::optional<fs::path> target = writablePath(path, why);
  if (!target) return false;
  const fs::path& p = *target;
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::error_code ec;
    return fail(why, fs::is_directory(p, ec) ? "Is a directory"
                     : fs::exists(p.parent_path().empty() ? "." : p.parent_path(), ec)
                         ? "Permission denied"
                         : "No such file or directory");
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return out ? true : fail(why, "Write error");
}

bool FileSystem::replaceFile(std::string_view path, std::string_view bytes, std::string* why,
                             bool executable) {
  const std::string partial = partialFileName(path);
  std::optional<fs::path> target = writablePath(path, why);
  if (!target) return false;
  std::optional<fs::path> temp = writablePath(partial, why);
  if (!temp) return false;
  if (path.empty() || winpath::endsWithBackslash(path)) return fail(why, "Is a directory");
  if (!beginWrite(path, why)) return false;
  struct stat old {};
  bool existed = ::stat(target->c_str(), &old) == 0;
  if (existed && S_ISDIR(old.st_mode)) return fail(why, "Is a directory");
  ::unlink(temp->c_str());
  // Marked before it exists, so that a stop signal in between leaves no partial file.
  PartialFileGuard guard(*temp);
  int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                  existed      ? (old.st_mode & 07777)
                  : executable ? 0777
                               : 0666);
  if (fd < 0) return fail(why, std::strerror(errno));
  bool ok = (!existed || ::fchmod(fd, old.st_mode & 07777) == 0) && writeAll(fd, bytes);
  std::string reason = ok ? "" : std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    reason = std::strerror(errno);
  }
  if (ok && replace(partial, path, &reason)) return true;
  ::unlink(temp->c_str());
  return fail(why, reason);
}

bool FileSystem::writePrivateFile(std::string_view path, std::string_view bytes, std::string* why) {
  std::optional<fs::path> p = writablePath(path, why);
  if (!p) return false;
  int fd = ::open(p->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return fail(why, std::strerror(errno));
  bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, bytes);
  std::string reason = ok ? "" : std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    reason = std::strerror(errno);
  }
  return ok ? true : fail(why, reason);
}

std::vector<DirEntry> FileSystem::list(std::string_view path) const {
  std::vector<DirEntry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(native(path), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ec2;
    entries.push_back(DirEntry{it->path().filename().string(), it->is_directory(ec2)});
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

std::optional<VolumeSpace> FileSystem::volume(std::string_view path) const {
  std::error_code ec;
  fs::path p = fs::absolute(native(path), ec).lexically_normal();
  if (ec) return std::nullopt;
  for (;;) {
    struct stat st {};
    struct statvfs vfs {};
    if (::stat(p.c_str(), &st) == 0) {
      if (::statvfs(p.c_str(), &vfs) != 0) return std::nullopt;
      return VolumeSpace{static_cast<std::uint64_t>(st.st_dev),
                         static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize,
                         static_cast<std::uint64_t>(vfs.f_bsize)};
    }
    if (!p.has_relative_path()) return std::nullopt;
    p = p.parent_path();
  }
}

IniFile readIniFile(const FileSystem& fs, std::string_view path) {
  IniFile ini;
  if (auto bytes = fs.readFile(path)) ini.parse(*bytes);
  return ini;
}

}  // namespace klonar::platform
