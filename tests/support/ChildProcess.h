#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace klonar::test {

// A program started in the background, its stdout and stderr going to files, for tests
// that signal it, wait for what it prints and read its exit. The waits are woken by the
// child's writes and by its end (inotify, a pidfd), never by a clock. A child still running
// when the object goes is killed and reaped.
class ChildProcess {
 public:
  struct Exit {
    bool exited = false;  // ended by exit(); else by a signal (or still running: timedOut)
    int code = -1;
    int signal = 0;
    bool timedOut = false;
  };

  ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& out,
               const std::filesystem::path& err);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  void signal(int sig) const;
  // Waits until stdout holds the text; false when the child ended or the time ran out
  // first.
  bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout);
  // The same for stderr.
  bool waitForError(const std::string& text, std::chrono::milliseconds timeout);
  // Waits for the end; a child still running after the timeout is killed (timedOut).
  Exit wait(std::chrono::milliseconds timeout);
  bool running();

  // The whole text of a file ("" when it cannot be read) and its lines.
  static std::string readText(const std::filesystem::path& file);
  static std::vector<std::string> readLines(const std::filesystem::path& file);

 private:
  pid_t pid_ = -1;
  int pidfd_ = -1;  // readable once the child has ended
  bool reaped_ = false;
  Exit exit_;
  bool waitFor(const std::filesystem::path& file, const std::string& text,
               std::chrono::milliseconds timeout);
  // Reaps the child when it has ended (blocking: waits for its end).
  void reap(bool block);

  std::string program_;
  std::filesystem::path out_, err_;
};

}  // namespace klonar::test
