#include "SetupMachine.h"

#include <algorithm>
#include <fstream>

#include "base/Text.h"
#include "support/SanitizerOutput.h"
#include "support/TestPaths.h"

namespace klonar::setup::faults {
namespace fs = std::filesystem;

namespace {

void writeBytes(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

SetupMachine::SetupMachine(std::string mediaFolder) : media_(std::move(mediaFolder)) {
  fs::create_directories(driveC());
  fs::create_directories(media());
  std::error_code ec;
  fs::create_hard_link(test::binary("setup"), media() / "setup", ec);
  if (ec) fs::copy_file(test::binary("setup"), media() / "setup");
  writeProfile();
}

void SetupMachine::writeProfile(const std::string& programMenu) {
  std::string ini = "[Drives]\nC=" + driveC().string() +
                    "\n[HKEY_LOCAL_MACHINE\\Software\\Borland\\Interbase\\CurrentVersion]\n"
                    "RootDirectory=C:\\Firebird\\\n"
                    "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\"
                    "Explorer\\Shell Folders]\n"
                    "Programs=" +
                    programMenu +
                    "\nStartup=C:\\Menu\\Startup\n"
                    "Desktop=C:\\Desktop\nStart Menu=C:\\Menu\n"
                    "[Folders]\nWindows=C:\\Windows\nSystem=C:\\Windows\\System32\n";
  writeBytes(profile(), text::toCp1251(ini));
}

void SetupMachine::writeScript(const std::string& name, const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines)
    all += l + "\r\n";
  writeBytes(media() / name, text::toCp1251(all));
}

void SetupMachine::payload(const std::string& catalog, const std::string& relative,
                           const std::string& bytes) {
  writeBytes(media() / "Install" / catalog / relative, bytes);
}

std::string SetupMachine::command(const std::string& arguments) const {
  return "cd '" + media().string() + "' && KLONAR_MACHINE='" + profile().string() + "' ./setup " +
         arguments;
}

int SetupMachine::run(const std::string& arguments, std::string* out, std::string* err) {
  fs::path errFile = root() / "stderr.txt";
  std::string printed;
  int code = test::runCommand(command(arguments) + " 2>'" + errFile.string() + "'", &printed);
  if (out) *out = printed;
  if (err) *err = readBytes(errFile);
  fs::remove(errFile);
  return code;
}

namespace {

// In a sanitized build the traced program runs without the leak checker, which cannot work
// under ptrace and would end every traced run with its own exit code, and reports on its
// stderr: a report folder of its own would be made by calls of the kind a test counts
// (mkdir) before the program starts. The address and undefined-behaviour checks stay, and a
// finding still ends the run with the sanitizers' exit code.
std::string traced(std::string command, const std::string& strace) {
  command.replace(
      command.find("./setup"), 7,
      "strace -f -qq -o /dev/null "
      "-E \"ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:log_path=stderr\" "
      "-E \"UBSAN_OPTIONS=${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=stderr\" " +
          strace + " ./setup");
  return command;
}

}  // namespace

int SetupMachine::runEndedAt(const std::string& arguments, const std::string& syscalls, int n,
                             const std::string& signal, std::string* err) {
  fs::path errFile = root() / "stderr.txt";
  std::string printed;
  int code = test::runCommand(
      traced(command(arguments), "-e trace=" + syscalls + " -e inject=" + syscalls +
                                     ":signal=" + signal + ":when=" + std::to_string(n)) +
          " >/dev/null 2>'" + errFile.string() + "'",
      &printed);
  if (err) *err = readBytes(errFile);
  test::keepSanitizerOutput(readBytes(errFile), "setup");
  fs::remove(errFile);
  return code;
}

std::string SetupMachine::commandStoppedAt(const std::string& arguments,
                                           const std::string& syscalls, int n) const {
  std::string c = traced(command(arguments), "-e trace=" + syscalls + " -e inject=" + syscalls +
                                                 ":signal=SIGSTOP:when=" + std::to_string(n));
  return c.replace(c.find("strace "), 7, "exec strace ");
}

std::vector<std::string> SetupMachine::oneGroupScript(const std::vector<std::string>& sections) {
  std::vector<std::string> lines{"[General Information]",
                                 "DefaultCatalogName=Uchet",
                                 "[Dialogs]",
                                 "DialogsID=6",
                                 "DialogsID=7",
                                 "[DirectoryInst]",
                                 "ValueName={INSTALLDIR}",
                                 "DirectoryName={INSTALLDIR}",
                                 "IsFile=N",
                                 "[Groups]",
                                 "GroupID=1",
                                 "TypecalSetup=Y",
                                 "MinimalSetup=Y"};
  lines.insert(lines.end(), sections.begin(), sections.end());
  return lines;
}

std::map<std::string, std::string> SetupMachine::tree(const fs::path& folder) {
  std::map<std::string, std::string> all;
  for (auto& e : fs::recursive_directory_iterator(folder))
    all[fs::relative(e.path(), folder).string()] =
        e.is_directory() ? "<folder>" : readBytes(e.path());
  return all;
}

std::vector<std::string> SetupMachine::differences(
    const std::map<std::string, std::string>& before,
    const std::map<std::string, std::string>& after) {
  std::vector<std::string> out;
  for (const auto& [path, bytes] : after) {
    auto it = before.find(path);
    if (it == before.end())
      out.push_back("+" + path);
    else if (it->second != bytes)
      out.push_back("~" + path);
  }
  for (const auto& [path, bytes] : before)
    if (!after.count(path)) out.push_back("-" + path);
  return out;
}

std::vector<std::string> SetupMachine::outsideTheDrives() const {
  std::vector<std::string> found;
  const std::map<fs::path, std::vector<std::string>> allowed{
      {root(), {"a", "machine.ini", fs::path(media_).begin()->string()}},
      {root() / "a", {"b"}},
      {root() / "a" / "b", {"c"}}};
  for (const auto& [folder, names] : allowed)
    for (auto& e : fs::directory_iterator(folder)) {
      std::string name = e.path().filename().string();
      if (std::find(names.begin(), names.end(), name) == names.end())
        found.push_back(fs::relative(e.path(), root()).string());
    }
  return found;
}

}  // namespace klonar::setup::faults
