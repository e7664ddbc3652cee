#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileDigest.h"

namespace klonar::platform {

class FileSystem;

// SHA-256 digests of files whose bytes a loop goes through anyway (a copy, a check), computed
// by a few worker threads beside that loop, so that no file is read again afterwards and the
// loop waits for the hashing only when it runs far ahead of it. The loop hands over a file's
// bytes in order (File), either in the pool's pieces or, where the kernel copied them, as a
// range of the open source that the worker reads back at once, while it is still in memory.
// Files are known by the native path they describe; their digests come back by ticket or by
// path, as the files were begun, whatever order the workers end them in.
//
// One thread feeds the pool and asks it; only the hashing runs on the workers, which start
// with the first file. The pool waits for its workers when it goes; no File may outlive it.
class DigestPool {
 public:
  // The bytes of one piece.
  static constexpr std::size_t kPieceSize = std::size_t{64} << 10;
  // The bytes handed over in pieces and not hashed yet, at most (the loop waits beyond).
  static constexpr std::size_t kInFlight = std::size_t{32} << 20;
  // How far, at most, the hashing of ranges may trail the copy: far enough for a few large
  // files to be hashed at once, near enough for their bytes to be in memory still.
  static constexpr std::size_t kRangeLag = std::size_t{256} << 20;
  // One finished file, for digest().
  using Ticket = std::size_t;

  struct Piece;
  class Impl;

  // The bytes of one file, handed over in order. Abandoned (no digest, and its path
  // forgotten) when it goes unfinished, as a copy that fails goes.
  class File {
   public:
    File(File&& other) noexcept;
    File& operator=(File&&) = delete;
    ~File();
    // Where the next bytes go: the free part of the current piece, never empty. Waits while
    // kInFlight bytes are in flight.
    std::span<char> room();
    // The first n bytes of room() hold the file's next bytes.
    void filled(std::size_t n);
    // The file's next bytes are the length bytes at offset of the open file fd, which its
    // worker reads (through a duplicate of fd, so the caller may close fd; every range of a
    // file comes from one fd). Waits while the ranges in flight reach kRangeLag. A file whose
    // range cannot be read back gets no digest.
    void copied(int fd, std::int64_t offset, std::size_t length);
    // Every byte was handed over: the digest is recorded for the file's path.
    Ticket finish();

   private:
    friend class DigestPool;
    File(Impl& pool, Ticket ticket);
    // Hands the current piece over.
    void flush();
    Impl* pool_;
    Ticket ticket_;
    std::unique_ptr<Piece> piece_;
    bool open_ = true;
  };

  // workers threads hash; with 0 the feeding thread hashes each piece as it is filled.
  explicit DigestPool(unsigned workers = defaultWorkers());
  ~DigestPool();
  DigestPool(const DigestPool&) = delete;
  DigestPool& operator=(const DigestPool&) = delete;

  // The cores beside the feeding loop, at most 3 (the machine may be shared), at least 1.
  static unsigned defaultWorkers();
  // The form of a native path that the pool knows files by.
  static std::string keyOf(std::string_view native);

  // Starts the digest of the bytes that will lie at native (the destination of a copy); it
  // takes the place of what an earlier file of that path recorded.
  File begin(const std::filesystem::path& native);
  // Records the digest of bytes written at native by other means (computed here).
  void put(const std::filesystem::path& native, std::string_view bytes);
  // Reads a whole regular file through the pool, recording it for no path; nothing when it is
  // no regular file or cannot be read to its end.
  std::optional<Ticket> read(const FileSystem& fs, std::string_view path);
  // The ticket of the file last finished for native, handed over: the path is forgotten, so
  // that neither a second take() nor digests() finds it.
  std::optional<Ticket> take(const std::filesystem::path& native);
  // The digest of a finished file, once its worker is done with it; nothing when a range of
  // it could not be read back.
  std::optional<FileDigest> digest(Ticket ticket);
  // Waits for every file finished or abandoned; the digests by path (keyOf) of the paths
  // whose last file was finished and not taken.
  std::map<std::string, FileDigest> digests();

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace klonar::platform
