#pragma once

#include <filesystem>
#include <string>

namespace klonar::formats {

// Entries of a zip archive read through minizip: a whole small entry at once, or one entry
// in pieces. Errors throw Error (kind FileError) naming the file.
class ZipReader {
 public:
  explicit ZipReader(const std::filesystem::path& file);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  bool has(const std::string& name);
  // The whole entry; "" when there is none.
  std::string read(const std::string& name);
  // Opens an entry for reading in pieces; false when there is none.
  bool open(const std::string& name);
  // The next piece of the open entry into buffer; 0 at its end.
  size_t readSome(char* buffer, size_t size);
  void closeEntry();

 private:
  [[noreturn]] void fail(const std::string& what) const;
  void* zip_ = nullptr;
  std::filesystem::path file_;
  bool open_ = false;
};

}  // namespace klonar::formats
