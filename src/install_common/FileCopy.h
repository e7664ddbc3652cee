#pragma once

#include <cstddef>
#include <string_view>

namespace klonar::platform {
class FileSystem;
}
namespace klonar::framework {
class Log;
}

namespace klonar::install {

// The block size of every payload copy.
inline constexpr std::size_t kCopyBlockSize = 8192;

// Copies one regular file from source to dest (system paths). When dest is an existing
// folder the file goes into it under the name part of source. Missing folders of the
// destination are created; an existing destination file is overwritten unless it is
// read-only or is the source itself. The data streams through one 8192-byte buffer; the
// per-file bar (may be null) gets maximum = the source's size and position 0 before the
// first block, the bytes copied so far after each block, and position 0 at the end. The
// copy gets the source's modification time.
//
// Throws Error (kind FileError) with "Cannot open file <source>", "Cannot create file
// <destination>", "Stream read error" or "Stream write error"; a destination file already
// begun is left as far as it got.
void CopyFileWithProgress(platform::FileSystem& fs, std::string_view source, std::string_view dest,
                          framework::Log* bar);

}  // namespace klonar::install
