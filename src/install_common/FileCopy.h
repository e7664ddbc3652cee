#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace klonar::platform {
class DigestPool;
class FileSystem;
}  // namespace klonar::platform
namespace klonar::framework {
class Log;
}

namespace klonar::install {

// The block size of every payload copy.
inline constexpr std::size_t kCopyBlockSize = 8192;

// How a copy takes its destination's place.
enum class Placement {
  // Through the destination's partial name, renamed into place when complete (below).
  Whole,
  // Written straight into the destination, one rename less per file: for the installer
  // build, whose checksum list finds a payload file that a build ended half-way left short.
  // A copy that fails removes what it wrote.
  InPlace,
};

// Called when the whole copy lies in its partial file, just before it is renamed into place,
// with the path it is about to take (the destination, or the file inside a destination
// folder). Whatever it leaves at that path is replaced, unless it is read-only.
using BeforeReplace = std::function<void(const std::string& target)>;

// Copies one regular file from source to dest (system paths). When dest is an existing
// folder the file goes into it under the name part of source. Missing folders of the
// destination are created; an existing destination file is overwritten unless it is
// read-only or is the source itself. The data streams through one 8192-byte buffer; the
// per-file bar (may be null) gets maximum = the source's size and position 0 before the
// first block, the bytes copied so far after each block, and position 0 at the end. The
// copy gets the source's modification time; a new file is executable where the source is,
// an overwritten one keeps its permissions.
//
// With Placement::Whole the data goes to the destination's partial name
// (platform::partialFileName) and is renamed into place when complete, so the destination is at
// every moment either what it was before or the whole copy: a failure, a full disk or the process
// ended half-way never leaves a file cut short there. (A destination that is no regular file, such
// as a device, is written into directly.)
//
// With digests the copy hashes what it writes to a regular file as it writes it, for the native
// path of the file it puts in place, which the digest describes once the copy is through
// (before the rename into place, so that a file system that records what it is given can take
// it from there: DigestPool::take). A copy that fails leaves no digest, and forgets an earlier
// one of that path.
//
// Before anything is written the file system is told (FileSystem::beginWrite); a refusal
// there is "Cannot create file <destination>".
//
// Throws Error (kind FileError) with "Cannot open file <source>", "Cannot create file
// <destination>", "Invalid path <destination>" (the file system refuses to write there),
// "Stream read error" or "Stream write error"; the partial file is removed then.
void copyFileWithProgress(platform::FileSystem& fs, std::string_view source, std::string_view dest,
                          framework::Log* bar, const BeforeReplace& beforeReplace = {},
                          Placement placement = Placement::Whole,
                          platform::DigestPool* digests = nullptr);

}  // namespace klonar::install
