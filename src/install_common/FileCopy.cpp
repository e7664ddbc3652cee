#include "install_common/FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/Error.h"
#include "base/WinPath.h"
#include "framework/Log.h"
#include "platform/FileSystem.h"

namespace klonar::install {
namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now; false when the system reports an error (a write that failed late).
  bool close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Puts the bar back to position 0 however the copy ends.
class BarReset {
 public:
  BarReset(framework::Log* bar, std::int64_t max) : bar_(bar), max_(max) {}
  ~BarReset() {
    if (bar_) bar_->setFileProgress(0, max_);
  }

 private:
  framework::Log* bar_;
  std::int64_t max_;
};

[[noreturn]] void cannotOpen(std::string_view source) {
  throw Error(ErrorKind::File, "Cannot open file " + std::string(source));
}

[[noreturn]] void cannotCreate(const std::string& dest) {
  throw Error(ErrorKind::File, "Cannot create file " + dest);
}

int openNative(const std::string& native, int flags) {
  int fd;
  do {
    fd = ::open(native.c_str(), O_WRONLY | O_CLOEXEC | flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Opens an existing destination for overwriting: a read-only file is refused even for a
// user the system would let write it, and so is the source itself (it would be emptied).
int overwrite(const std::string& native, const std::string& target, const struct stat& from) {
  struct stat to {};
  if (::stat(native.c_str(), &to) != 0) return openNative(native, O_CREAT | O_TRUNC);
  if ((to.st_mode & S_IWUSR) == 0 || (to.st_dev == from.st_dev && to.st_ino == from.st_ino))
    cannotCreate(target);
  return openNative(native, O_CREAT | O_TRUNC);
}

// Opens the destination for writing; target becomes the file actually written. A new file
// is created at once (its missing folders too); an existing folder takes the file under
// the source's name.
int openDestination(platform::FileSystem& fs, std::string_view source, const struct stat& from,
                    std::string& target) {
  std::string native = fs.native(target).string();
  int fd = openNative(native, O_CREAT | O_EXCL);
  if (fd < 0 && errno == ENOENT && !winpath::folderPart(target).empty() &&
      fs.createDirectories(winpath::folderPart(target)))
    fd = openNative(native, O_CREAT | O_EXCL);
  if (fd >= 0 || (errno != EEXIST && errno != EISDIR)) return fd;
  std::error_code ec;
  if (std::filesystem::is_directory(native, ec)) {
    target = winpath::directoryForm(target) + winpath::namePart(source);
    native = fs.native(target).string();
    fd = openNative(native, O_CREAT | O_EXCL);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return overwrite(native, target, from);
}

void writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw Error(ErrorKind::File, "Stream write error");
    data += n;
    size -= static_cast<size_t>(n);
  }
}

size_t readBlock(int fd, char* buffer, size_t size) {
  for (;;) {
    ssize_t n = ::read(fd, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    // The size was known before the first block: an early end is a failed read too.
    if (n <= 0) throw Error(ErrorKind::File, "Stream read error");
    return static_cast<size_t>(n);
  }
}

// Copies inside the kernel, kKernelChunk bytes (a whole number of blocks) at a time, with
// the bar at the bytes copied after each chunk. Returns false, having copied nothing, when
// the kernel cannot copy between these files; the caller then streams through the buffer.
constexpr size_t kKernelChunk = 128 * kCopyBlockSize;

bool copyInKernel(int in, int out, std::int64_t size, framework::Log* bar) {
  std::int64_t copied = 0;
  while (copied < size) {
    size_t want = static_cast<size_t>(std::min<std::int64_t>(kKernelChunk, size - copied));
    ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, want, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && copied == 0 &&
        (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP ||
         errno == EBADF))
      return false;
    if (n < 0)
      throw Error(ErrorKind::File, errno == ENOSPC || errno == EIO || errno == EFBIG
                                       ? "Stream write error"
                                       : "Stream read error");
    if (n == 0) throw Error(ErrorKind::File, "Stream read error");  // the file shrank
    copied += n;
    if (bar) bar->setFileProgress(copied, size);
  }
  return true;
}

}  // namespace

void CopyFileWithProgress(platform::FileSystem& fs, std::string_view source, std::string_view dest,
                          framework::Log* bar) {
  // A FIFO must not block the copy: regular files ignore O_NONBLOCK.
  Descriptor in(::open(fs.native(source).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat from {};
  if (!in.valid() || ::fstat(in.get(), &from) != 0 || !S_ISREG(from.st_mode)) cannotOpen(source);

  std::string target(dest);
  Descriptor out(openDestination(fs, source, from, target));
  if (!out.valid()) cannotCreate(target);

  const std::int64_t size = from.st_size;
  BarReset reset(bar, size);
  if (bar) bar->setFileProgress(0, size);
  if (size > static_cast<std::int64_t>(16 * kCopyBlockSize))
    ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  char buffer[kCopyBlockSize];
  std::int64_t copied = 0;
  if (size >= static_cast<std::int64_t>(kKernelChunk) &&
      copyInKernel(in.get(), out.get(), size, bar))
    copied = size;
  while (copied < size) {
    size_t want = static_cast<size_t>(std::min<std::int64_t>(kCopyBlockSize, size - copied));
    size_t got = readBlock(in.get(), buffer, want);
    writeAll(out.get(), buffer, got);
    copied += static_cast<std::int64_t>(got);
    if (bar) bar->setFileProgress(copied, size);
  }
  struct timespec times[2] = {{0, UTIME_OMIT}, from.st_mtim};
  ::futimens(out.get(), times);
  if (!out.close()) throw Error(ErrorKind::File, "Stream write error");
}

}  // namespace klonar::install
