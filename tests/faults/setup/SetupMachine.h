#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/TempFolder.h"

namespace klonar::setup::faults {

// A machine for the real setup program, all inside one temporary folder R: drive C: is
// R/a/b/c, so that a path climbing out of it lands in R, where nothing else may appear; the
// installation media (the setup program, its script and payload) are in R/media, outside
// every drive (or in R/<media>, given); the machine profile is R/machine.ini.
class SetupMachine {
 public:
  explicit SetupMachine(std::string media = "media");

  const std::filesystem::path& root() const { return root_.path(); }
  std::filesystem::path driveC() const { return root() / "a" / "b" / "c"; }
  std::filesystem::path media() const { return root() / media_; }
  std::filesystem::path profile() const { return root() / "machine.ini"; }

  // Writes the machine profile: drive C:, the registry keys with the program menu given,
  // the Windows and system folders.
  void writeProfile(const std::string& programMenu = "C:\\Menu\\Programs");
  // Puts the setup program beside a script in the media folder and writes the script (UTF-8
  // lines, written in the program's code page with CR LF).
  void writeScript(const std::string& name, const std::vector<std::string>& lines);
  // Writes a payload file below media()/Install/<catalog>/ (relative path with "/").
  void payload(const std::string& catalog, const std::string& relative, const std::string& bytes);

  // The shell command that runs the setup program in the media folder with these
  // arguments (quoted as they stand), stdout and stderr to the given files.
  std::string command(const std::string& arguments) const;
  // Runs it; the exit code. out and err get what it printed.
  int run(const std::string& arguments, std::string* out = nullptr, std::string* err = nullptr);
  // Runs it under strace, which sends the signal to the program as it enters the n-th call
  // (1-based) of each of the system calls named (comma-separated) in one of its threads, so
  // that it ends at that exact step: the exit code, 128 + the signal when it ended so, the
  // program's own when it made fewer calls.
  int runEndedAt(const std::string& arguments, const std::string& syscalls, int n,
                 const std::string& signal, std::string* err = nullptr);
  // The same command, run by exec so that its process is strace's, with the program stopped
  // (SIGSTOP) as it enters the n-th call of the system calls named, until it gets SIGCONT.
  std::string commandStoppedAt(const std::string& arguments, const std::string& syscalls,
                               int n) const;

  // A script for catalogue Uchet that shows the folder and ready pages and installs group 1,
  // in every setup type, into {INSTALLDIR}; the sections given follow.
  static std::vector<std::string> oneGroupScript(const std::vector<std::string>& sections);

  // Every entry below a folder, relative, with a file's bytes ("<folder>" for a folder).
  static std::map<std::string, std::string> tree(const std::filesystem::path& folder);
  // Where two trees differ: "+path" only in after, "-path" only in before, "~path" changed.
  static std::vector<std::string> differences(const std::map<std::string, std::string>& before,
                                              const std::map<std::string, std::string>& after);
  // What lies in R besides the profile, the media and the drive's folder chain.
  std::vector<std::string> outsideTheDrives() const;

 private:
  platform::TempFolder root_{"klonar-machine"};
  std::string media_;
};

}  // namespace klonar::setup::faults
