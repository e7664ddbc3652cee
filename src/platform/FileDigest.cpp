#include "platform/FileDigest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/Sha256.h"
#include "platform/FileSystem.h"

namespace klonar::platform {

std::optional<FileDigest> digestOf(const FileSystem& fs, std::string_view path) {
  if (path.empty()) return std::nullopt;
  int fd = ::open(fs.native(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  Sha256 sha;
  FileDigest digest;
  char buffer[65536];
  while (ok) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    sha.update(buffer, static_cast<std::size_t>(n));
    digest.size += n;
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  digest.sha256 = sha.hexDigest();
  return digest;
}

}  // namespace klonar::platform
