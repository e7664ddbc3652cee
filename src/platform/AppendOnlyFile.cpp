#include "platform/AppendOnlyFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace klonar::platform {
namespace {

bool fail(std::string* why) {
  if (why) *why = std::strerror(errno);
  return false;
}

}  // namespace

AppendOnlyFile::~AppendOnlyFile() {
  close();
}

bool AppendOnlyFile::create(const std::filesystem::path& native, std::string_view bytes,
                            std::string* why) {
  close();
  int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return fail(why);
  fd_ = fd;
  path_ = native;
  size_ = 0;
  if (!append(bytes, true, why)) return false;
  std::filesystem::path folder = native.parent_path().empty() ? "." : native.parent_path();
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool AppendOnlyFile::append(std::string_view bytes, bool sync, std::string* why) {
  if (fd_ < 0) {
    if (why) *why = "the file is not open";
    return false;
  }
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      fail(why);
      (void)::ftruncate(fd_, size_);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  size_ += static_cast<std::int64_t>(bytes.size());
  if (sync && ::fdatasync(fd_) != 0) return fail(why);
  return true;
}

void AppendOnlyFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace klonar::platform
