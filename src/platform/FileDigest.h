#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace klonar::platform {

class FileSystem;

// A file as its checksum lists and the install manifest record it.
struct FileDigest {
  std::int64_t size = 0;
  std::string sha256;  // 64 lower-case hex digits
};

// The size and SHA-256 of a regular file, read in blocks; nothing when it is no regular
// file or cannot be read to its end.
std::optional<FileDigest> digestOf(const FileSystem& fs, std::string_view path);

}  // namespace klonar::platform
