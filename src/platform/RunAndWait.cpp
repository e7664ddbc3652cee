#include "platform/RunAndWait.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "base/Text.h"

extern char** environ;

namespace klonar::platform {

std::vector<std::string> splitParameters(std::string_view parameters) {
  std::vector<std::string> args;
  std::string cur;
  bool inArg = false, quoted = false;
  for (char c : parameters) {
    if (c == '"') {
      quoted = !quoted;
      inArg = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inArg) args.push_back(cur);
      cur.clear();
      inArg = false;
    } else {
      cur.push_back(c);
      inArg = true;
    }
  }
  if (inArg) args.push_back(cur);
  return args;
}

int runAndWait(const std::filesystem::path& program, std::string_view parameters,
               const std::filesystem::path& workingFolder, WindowState,
               const std::function<bool()>& keepWaiting) {
  std::error_code ec;
  if (program.empty() || !std::filesystem::is_regular_file(program, ec) ||
      access(program.c_str(), X_OK) != 0)
    return -1;
  std::vector<std::string> args = splitParameters(parameters);
  std::string path = program.string();
  std::vector<char*> argv;
  argv.push_back(path.data());
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  // The program gets Ctrl+C and SIGTERM as usual, whatever this one blocks or handles.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, stops;
  sigemptyset(&none);
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &stops);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;

  int exitCode = kStillActive;
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status))
        exitCode = WEXITSTATUS(status);
      else if (WIFSIGNALED(status))
        exitCode = 128 + WTERMSIG(status);
      return exitCode;
    }
    if (done < 0) return -1;
    if (keepWaiting && !keepWaiting()) return kStillActive;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::filesystem::path findProgram(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (name.empty() || !path) return {};
  for (const std::string& folder : text::split(path, ':')) {
    if (folder.empty()) continue;
    std::filesystem::path candidate = std::filesystem::path(folder) / std::string(name);
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

std::optional<std::string> runAndRead(const std::filesystem::path& program,
                                      const std::vector<std::string>& args, int* exitCode) {
  int pipeFds[2];
  if (program.empty() || ::pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  std::string path = program.string();
  std::vector<std::string> copies(args);
  std::vector<char*> argv{path.data()};
  for (std::string& a : copies)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (rc != 0) {
    ::close(pipeFds[0]);
    return std::nullopt;
  }
  std::string out;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return out;
}

}  // namespace klonar::platform
