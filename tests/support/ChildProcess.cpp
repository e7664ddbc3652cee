#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "support/SanitizerOutput.h"

namespace klonar::test {
namespace {

// Milliseconds left until the deadline, for poll() (0 once it has passed).
int msLeft(std::chrono::steady_clock::time_point end) {
  auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& out,
                           const std::filesystem::path& err)
    : program_(args.empty() ? std::string() : args[0]), out_(out), err_(err) {
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o >= 0) dup2(o, 1);
    if (e >= 0) dup2(e, 2);
    // The child starts with the default actions whatever the test program changed.
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // Through syscall(): Debian 12's <sys/pidfd.h> declares pidfd_open without C linkage.
  if (pid_ > 0) pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (pidfd_ >= 0) ::close(pidfd_);
  keepSanitizerOutput(readText(err_), program_);
}

void ChildProcess::signal(int sig) const {
  if (pid_ > 0 && !reaped_) ::kill(pid_, sig);
}

void ChildProcess::reap(bool block) {
  if (pid_ <= 0 || reaped_) return;
  int status = 0;
  pid_t r = waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (r != pid_) return;
  reaped_ = true;
  exit_.exited = WIFEXITED(status);
  exit_.code = exit_.exited ? WEXITSTATUS(status) : -1;
  exit_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

bool ChildProcess::running() {
  reap(false);
  return pid_ > 0 && !reaped_;
}

bool ChildProcess::waitFor(const std::filesystem::path& file, const std::string& text,
                           std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  // The folder is watched: the child may not have made the file yet.
  int changes = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  inotify_add_watch(changes, folder.c_str(), IN_MODIFY | IN_CREATE | IN_CLOSE_WRITE);
  // Only what was written since the last look is read: the tail searched before, then the
  // new bytes.
  std::streamoff seen = 0;
  std::string tail;
  auto holdsText = [&] {
    std::ifstream in(file, std::ios::binary);
    in.seekg(seen);
    std::string added((std::istreambuf_iterator<char>(in)), {});
    seen += static_cast<std::streamoff>(added.size());
    tail += added;
    if (tail.find(text) != std::string::npos) return true;
    if (tail.size() > text.size()) tail.erase(0, tail.size() - text.size());
    return false;
  };
  bool found = false;
  while (!(found = holdsText()) && running() && msLeft(end) > 0) {
    pollfd fds[2] = {{changes, POLLIN, 0}, {pidfd_, POLLIN, 0}};
    if (::poll(fds, 2, msLeft(end)) > 0 && (fds[0].revents & POLLIN)) {
      char events[4096];
      while (::read(changes, events, sizeof events) > 0) {
      }
    }
  }
  ::close(changes);
  // What the child wrote before it ended.
  return found || holdsText();
}

bool ChildProcess::waitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
  return waitFor(out_, text, timeout);
}

bool ChildProcess::waitForError(const std::string& text, std::chrono::milliseconds timeout) {
  return waitFor(err_, text, timeout);
}

ChildProcess::Exit ChildProcess::wait(std::chrono::milliseconds timeout) {
  if (running()) {
    pollfd ended = {pidfd_, POLLIN, 0};
    if (::poll(&ended, 1, static_cast<int>(timeout.count())) <= 0) {
      ::kill(pid_, SIGKILL);
      reap(true);
      Exit e = exit_;
      e.timedOut = true;
      return e;
    }
    reap(true);
  }
  return exit_;
}

std::string ChildProcess::readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> ChildProcess::readLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(readText(file));
  for (std::string l; std::getline(in, l);)
    lines.push_back(l);
  return lines;
}

}  // namespace klonar::test
