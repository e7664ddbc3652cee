#pragma once

#include <filesystem>
#include <string>

namespace klonar::platform {

// An advisory lock on a folder (flock on the folder itself, so no lock file is left
// anywhere), held until unlock, the object's end or the process's end: a process ended by
// any signal, SIGKILL included, lets it go. Programs that agree to take it before they
// change what is below the folder do so one at a time.
class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock: with wait, once the holder lets it go; without, at once or not at all.
  // False with the reason in why ("held" when another process holds it).
  bool lock(const std::filesystem::path& folder, bool wait, std::string* why = nullptr);
  void unlock();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace klonar::platform
