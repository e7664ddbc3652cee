#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace klonar::platform {

// A file written only at its end, for a record that must outlive its writer: an append with
// sync has reached the disk (fdatasync) when it returns, so it survives the process ended by
// any signal, SIGKILL included, and a power cut.
class AppendOnlyFile {
 public:
  AppendOnlyFile() = default;
  ~AppendOnlyFile();
  AppendOnlyFile(const AppendOnlyFile&) = delete;
  AppendOnlyFile& operator=(const AppendOnlyFile&) = delete;

  // Creates the file, which must not exist yet, with its first bytes, synced together with
  // its folder's entry; false with the system's reason in why.
  bool create(const std::filesystem::path& native, std::string_view bytes, std::string* why);
  // Appends the bytes; with sync they are on the disk when it returns. An append that
  // fails (a full disk) is taken back as far as it went: the file ends where it did.
  bool append(std::string_view bytes, bool sync, std::string* why);
  bool isOpen() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }
  // Closes the file (it stays).
  void close();

 private:
  int fd_ = -1;
  std::filesystem::path path_;
  std::int64_t size_ = 0;
};

}  // namespace klonar::platform
