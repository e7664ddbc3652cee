#include "platform/RunAndWait.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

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

}  // namespace klonar::platform
