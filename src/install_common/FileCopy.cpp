#include "install_common/FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "base/Error.h"
#include "base/WinPath.h"
#include "framework/Log.h"
#include "platform/DigestPool.h"
#include "platform/FileSystem.h"
#include "platform/PartialFileGuard.h"
#include "platform/SystemPath.h"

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

// The partial file of one copy: removed unless it was renamed into place, and marked for
// removal should a signal end the process meanwhile.
class PartialFile {
 public:
  explicit PartialFile(std::filesystem::path native) : native_(std::move(native)), mark_(native_) {}
  ~PartialFile() {
    if (!kept_) ::unlink(native_.c_str());
  }
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;
  void keep() { kept_ = true; }

 private:
  std::filesystem::path native_;
  platform::PartialFileGuard mark_;
  bool kept_ = false;
};

[[noreturn]] void cannotOpen(std::string_view source) {
  throw Error(ErrorKind::File, "Cannot open file " + platform::shownPath(source));
}

[[noreturn]] void cannotCreate(const std::string& dest) {
  throw Error(ErrorKind::File, "Cannot create file " + platform::shownPath(dest));
}

int openNative(const std::string& native, int flags, mode_t mode = 0666) {
  int fd;
  do {
    fd = ::open(native.c_str(), O_WRONLY | O_CLOEXEC | flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Creates the partial file; one that is there already (from a run that was ended) goes
// first.
int openPartial(const std::filesystem::path& native, mode_t mode) {
  int fd = openNative(native, O_CREAT | O_EXCL, mode);
  if (fd < 0 && errno == EEXIST && ::unlink(native.c_str()) == 0)
    fd = openNative(native, O_CREAT | O_EXCL, mode);
  return fd;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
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
// the bar at the bytes copied after each chunk and each chunk handed to the digest (may be
// null), whose worker reads it back from the source while it is in memory. Returns false,
// having copied nothing, when the kernel cannot copy between these files; the caller then
// streams through a buffer.
constexpr size_t kKernelChunk = 128 * kCopyBlockSize;

bool copyInKernel(int in, int out, std::int64_t size, framework::Log* bar,
                  platform::DigestPool::File* digest) {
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
    if (digest) digest->copied(in, copied, static_cast<size_t>(n));
    copied += n;
    if (bar) bar->setFileProgress(copied, size);
  }
  return true;
}

// The bar at the end of every block up to copied, as a copy block by block moves it.
void showBlocks(framework::Log* bar, std::int64_t& shown, std::int64_t copied, std::int64_t size) {
  if (!bar) return;
  const auto block = static_cast<std::int64_t>(kCopyBlockSize);
  while (shown < copied && (shown + block <= copied || copied == size)) {
    shown = std::min(shown + block, size);
    bar->setFileProgress(shown, size);
  }
}

// Streams through the digest's pieces, a piece at a time, so that every byte is hashed from
// the buffer it was written from; the bar moves block by block.
void copyThroughPieces(int in, int out, std::int64_t size, framework::Log* bar,
                       platform::DigestPool::File& digest) {
  std::int64_t copied = 0, shown = 0;
  while (copied < size) {
    std::span<char> room = digest.room();
    size_t want = static_cast<size_t>(std::min<std::int64_t>(room.size(), size - copied));
    size_t got = readBlock(in, room.data(), want);
    writeAll(out, room.data(), got);
    digest.filled(got);
    copied += static_cast<std::int64_t>(got);
    showBlocks(bar, shown, copied, size);
  }
}

// Streams the whole source into out, driving the bar and feeding the digest (may be null),
// and gives out the source's time.
void copyData(int in, int out, const struct stat& from, framework::Log* bar,
              platform::DigestPool::File* digest) {
  const std::int64_t size = from.st_size;
  if (bar) bar->setFileProgress(0, size);
  if (size > static_cast<std::int64_t>(16 * kCopyBlockSize))
    ::posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);
  char buffer[kCopyBlockSize];
  std::int64_t copied = 0;
  if (size >= static_cast<std::int64_t>(kKernelChunk) && copyInKernel(in, out, size, bar, digest)) {
    copied = size;
  } else if (digest) {
    copyThroughPieces(in, out, size, bar, *digest);
    copied = size;
  }
  while (copied < size) {
    size_t want = static_cast<size_t>(std::min<std::int64_t>(kCopyBlockSize, size - copied));
    size_t got = readBlock(in, buffer, want);
    writeAll(out, buffer, got);
    copied += static_cast<std::int64_t>(got);
    if (bar) bar->setFileProgress(copied, size);
  }
  struct timespec times[2] = {{0, UTIME_OMIT}, from.st_mtim};
  ::futimens(out, times);
}

// What lies at a destination path now.
struct Existing {
  bool present = false;
  struct stat st {};
  bool regular() const { return present && S_ISREG(st.st_mode); }
  bool directory() const { return present && S_ISDIR(st.st_mode); }
  bool readOnly() const { return regular() && (st.st_mode & S_IWUSR) == 0; }
};

Existing existingAt(const std::filesystem::path& native) {
  Existing e;
  e.present = ::stat(native.c_str(), &e.st) == 0;
  return e;
}

// The writable native path of a system path, or the error naming it.
std::filesystem::path writable(platform::FileSystem& fs, const std::string& path,
                               const std::string& target) {
  std::string why;
  std::optional<std::filesystem::path> p = fs.writablePath(path, &why);
  if (!p) throw Error(ErrorKind::File, "Invalid path " + platform::shownPath(target));
  return *p;
}

// Removes a file cut short unless the copy that wrote it went through.
class CutShort {
 public:
  explicit CutShort(const std::filesystem::path& native) : native_(native) {}
  ~CutShort() {
    if (!kept_) ::unlink(native_.c_str());
  }
  CutShort(const CutShort&) = delete;
  CutShort& operator=(const CutShort&) = delete;
  void keep() { kept_ = true; }

 private:
  const std::filesystem::path& native_;
  bool kept_ = false;
};

// Writes straight into the destination: a device as it stands, a regular file created or
// emptied first (keeping its permissions), its missing folders created. A regular file whose
// copy fails is removed, as its old content is lost already: no payload file is left short.
// Only a regular file is hashed.
void copyInPlace(platform::FileSystem& fs, int in, const std::filesystem::path& native,
                 const std::string& target, const struct stat& from, framework::Log* bar,
                 platform::DigestPool* digests, bool device) {
  const mode_t mode = 0666 | (from.st_mode & 0111);
  int fd = openNative(native, O_CREAT | O_TRUNC, mode);
  if (fd < 0 && errno == ENOENT && !winpath::folderPart(target).empty() &&
      fs.createDirectories(winpath::folderPart(target)))
    fd = openNative(native, O_CREAT | O_TRUNC, mode);
  Descriptor out(fd);
  if (!out.valid()) cannotCreate(target);
  BarReset reset(bar, from.st_size);
  if (device) {
    copyData(in, out.get(), from, bar, nullptr);
    if (!out.close()) throw Error(ErrorKind::File, "Stream write error");
    return;
  }
  CutShort written(native);
  std::optional<platform::DigestPool::File> digest;
  if (digests) digest.emplace(digests->begin(native));
  copyData(in, out.get(), from, bar, digest ? &*digest : nullptr);
  if (!out.close()) throw Error(ErrorKind::File, "Stream write error");
  written.keep();
  if (digest) digest->finish();
}

}  // namespace

void copyFileWithProgress(platform::FileSystem& fs, std::string_view source, std::string_view dest,
                          framework::Log* bar, const BeforeReplace& beforeReplace,
                          Placement placement, platform::DigestPool* digests) {
  // A FIFO must not block the copy: regular files ignore O_NONBLOCK.
  Descriptor in(::open(fs.native(source).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat from {};
  if (!in.valid() || ::fstat(in.get(), &from) != 0 || !S_ISREG(from.st_mode)) cannotOpen(source);

  std::string target(dest);
  if (target.empty()) cannotCreate(target);
  std::filesystem::path native = writable(fs, target, target);
  Existing there = existingAt(native);
  if (there.directory()) {
    target = winpath::directoryForm(target) + winpath::namePart(source);
    native = writable(fs, target, target);
    there = existingAt(native);
  }
  if (there.present && !there.regular() && !there.directory())
    return copyInPlace(fs, in.get(), native, target, from, bar, nullptr, true);
  if (there.directory() || winpath::namePart(target).empty() ||
      (there.regular() && sameFile(there.st, from)) || (there.readOnly() && !beforeReplace))
    cannotCreate(target);
  if (!fs.beginWrite(target)) cannotCreate(target);
  if (placement == Placement::InPlace) {
    if (beforeReplace) beforeReplace(target);
    return copyInPlace(fs, in.get(), native, target, from, bar, digests, false);
  }

  const std::string partialName = platform::partialFileName(target);
  const std::filesystem::path partialNative = writable(fs, partialName, target);
  // Readable and writable as any new file; executable where the source is. A partial file
  // left by a run that was ended is started afresh.
  const mode_t mode = 0666 | (from.st_mode & 0111);
  // Marked before it exists, so that a stop signal in between leaves no partial file.
  PartialFile partial(partialNative);
  int fd = openPartial(partialNative, mode);
  if (fd < 0 && errno == ENOENT && !winpath::folderPart(target).empty() &&
      fs.createDirectories(winpath::folderPart(target)))
    fd = openPartial(partialNative, mode);
  Descriptor out(fd);
  if (!out.valid()) cannotCreate(target);

  BarReset reset(bar, from.st_size);
  std::optional<platform::DigestPool::File> digest;
  if (digests) digest.emplace(digests->begin(native));
  copyData(in.get(), out.get(), from, bar, digest ? &*digest : nullptr);
  if (beforeReplace) {
    beforeReplace(target);
    there = existingAt(native);
  }
  if (there.directory() || there.readOnly()) cannotCreate(target);
  if (there.regular()) ::fchmod(out.get(), there.st.st_mode & 07777);
  if (!out.close()) throw Error(ErrorKind::File, "Stream write error");
  // The digest describes the destination from the rename on (a file system that records
  // what it is given takes it there).
  if (digest) digest->finish();
  if (!fs.replace(partialName, target)) {
    if (digests) digests->take(native);
    cannotCreate(target);
  }
  partial.keep();
}

}  // namespace klonar::install
