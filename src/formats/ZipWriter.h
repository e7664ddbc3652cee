#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace klonar::formats {

// A zip archive written entry by entry through minizip: open an entry, write its bytes in
// any number of pieces (they are compressed as they come), close it. Errors throw Error
// (kind FileError) naming the file.
class ZipWriter {
 public:
  explicit ZipWriter(const std::filesystem::path& file);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // stored: without compression (the "mimetype" entry of OpenDocument files). large: the
  // entry may grow beyond 4 GiB (ZIP64).
  void open(const std::string& name, bool stored = false, bool large = false);
  void write(std::string_view bytes);
  void closeEntry();
  // A whole entry at once.
  void add(const std::string& name, std::string_view bytes, bool stored = false);
  // Completes the archive; nothing may be written after it.
  void close();

 private:
  void flush();
  [[noreturn]] void fail(const std::string& what);

  void* zip_ = nullptr;
  std::filesystem::path file_;
  std::string buffer_;
};

}  // namespace klonar::formats
