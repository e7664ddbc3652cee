#include "platform/FileDigest.h"

#include <fstream>

#include "base/Sha256.h"
#include "platform/FileSystem.h"

namespace klonar::platform {

std::optional<FileDigest> digestOf(const FileSystem& fs, std::string_view path) {
  if (!fs.isFile(path)) return std::nullopt;
  std::ifstream in(fs.native(path), std::ios::binary);
  if (!in) return std::nullopt;
  Sha256 sha;
  FileDigest digest;
  char buffer[65536];
  while (in) {
    in.read(buffer, sizeof buffer);
    std::streamsize got = in.gcount();
    sha.update(buffer, static_cast<std::size_t>(got));
    digest.size += got;
  }
  if (in.bad()) return std::nullopt;
  digest.sha256 = sha.hexDigest();
  return digest;
}

}  // namespace klonar::platform
