#include "generation/ReaderProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/Error.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "platform/SystemInfo.h"

extern char** environ;

namespace klonar::generation {
namespace {

using wire::Frame;

// The descriptor the child finds its first session on.
constexpr int kFirstSessionFd = 3;
// How long a child whose stream closed is given to end.
constexpr int kEndingMs = 2000;

bool executable(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

}  // namespace

// --- the session -----------------------------------------------------------------------

ReaderSession::ReaderSession(ReaderProcess& process, int fd, db::Encoding encoding)
    : process_(process), fd_(fd), encoding_(encoding), frames_(fd) {}

ReaderSession::~ReaderSession() {
  ::close(fd_);
}

void ReaderSession::lost() {
  dead_ = true;
  active_ = false;
  ::shutdown(fd_, SHUT_RDWR);
  throw db::DatabaseError("Процесс чтения старой базы данных " + process_.howItEnded(), 0, 0,
                          db::DatabaseError::Fault::ConnectionLost);
}

void ReaderSession::read(Frame& type) {
  if (dead_ || !frames_.read(type, payload_)) lost();
}

void ReaderSession::connect(const db::ConnectionParams& params) {
  wire::Out out;
  out.params(params);
  if (!wire::send(fd_, Frame::Connect, out.bytes())) lost();
}

void ReaderSession::attached() {
  Frame type;
  read(type);
  if (type == Frame::Failure) {
    std::shared_ptr<const Error> e = wire::In(payload_).error();
    if (const auto* d = dynamic_cast<const db::DatabaseError*>(e.get())) throw *d;
    throw *e;
  }
}

bool ReaderSession::open(const std::string& sql) {
  close();
  if (dead_) lost();
  wire::Out out;
  out.str(sql);
  if (!wire::send(fd_, Frame::Query, out.bytes())) lost();
  Frame type;
  read(type);
  wire::In in(payload_);
  if (type == Frame::Failure) {
    std::shared_ptr<const Error> e = in.error();
    if (const auto* d = dynamic_cast<const db::DatabaseError*>(e.get())) throw *d;
    throw *e;
  }
  columns_.clear();
  std::uint32_t n = in.u32();
  for (std::uint32_t i = 0; i < n; ++i)
    columns_.push_back(in.column());
  bool hasRow = in.u8() != 0;
  active_ = true;
  left_ = 0;
  rows_.reset();
  return hasRow;
}

bool ReaderSession::next(std::vector<db::Value>& into) {
  while (left_ == 0) {
    if (!active_) return false;
    Frame type;
    read(type);
    if (type == Frame::End) {
      active_ = false;
      return false;
    }
    if (type == Frame::Failure) {
      active_ = false;
      std::shared_ptr<const Error> e = wire::In(payload_).error();
      if (const auto* d = dynamic_cast<const db::DatabaseError*>(e.get())) throw *d;
      throw *e;
    }
    batch_.swap(payload_);
    rows_ = std::make_unique<wire::In>(batch_);
    left_ = rows_->u32();
  }
  into.resize(columns_.size());
  for (db::Value& v : into)
    rows_->value(v);
  --left_;
  return true;
}

void ReaderSession::close() {
  left_ = 0;
  rows_.reset();
  if (!active_ || dead_) return;
  // The rest of the query is not wanted: what is on its way is read and dropped.
  if (!wire::send(fd_, Frame::Cancel, {})) {
    dead_ = true;
    active_ = false;
    return;
  }
  Frame type;
  while (frames_.read(type, payload_)) {
    if (type == Frame::End || type == Frame::Failure) {
      active_ = false;
      return;
    }
  }
  dead_ = true;
  active_ = false;
}

void ReaderSession::abandon() {
  dead_ = true;
  active_ = false;
  left_ = 0;
  rows_.reset();
  ::shutdown(fd_, SHUT_RDWR);
}

// --- the process -----------------------------------------------------------------------

std::string ReaderProcess::program() {
  std::filesystem::path here = platform::programFolder();
  for (const std::filesystem::path& p :
       {here / "klonar-reader", here.parent_path() / "lib" / "klonar" / "klonar-reader"})
    if (executable(p)) return p.string();
  return {};
}

ReaderProcess::ReaderProcess(const std::string& program, const db::ConnectionParams& params,
                             int sessions) {
  if (program.empty()) throw Error(ErrorKind::File, "Не найдена программа чтения klonar-reader");
  std::vector<int> childEnds;
  auto closeAll = [&] {
    for (int fd : childEnds)
      ::close(fd);
  };
  db::Encoding encoding = db::Connection(params).encoding();
  for (int i = 0; i < sessions; ++i) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
      closeAll();
      throw Error(ErrorKind::File, std::string("socketpair: ") + std::strerror(errno));
    }
    sessions_.push_back(std::make_unique<ReaderSession>(*this, pair[0], encoding));
    // Above every descriptor the child is to get, so that placing them moves none twice.
    int high = ::fcntl(pair[1], F_DUPFD_CLOEXEC, kFirstSessionFd + sessions + 8);
    ::close(pair[1]);
    childEnds.push_back(high);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int i = 0; i < sessions; ++i)
    posix_spawn_file_actions_adddup2(&actions, childEnds[static_cast<size_t>(i)],
                                     kFirstSessionFd + i);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGTERM, SIGPIPE})
    sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::string count = std::to_string(sessions), parent = std::to_string(::getpid());
  std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                             const_cast<char*>("--sessions"),
                             count.data(),
                             const_cast<char*>("--parent"),
                             parent.data(),
                             nullptr};
  int rc = posix_spawn(&pid_, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  closeAll();
  if (rc != 0) {
    pid_ = -1;
    throw Error(ErrorKind::File,
                "Не запускается программа чтения " + program + ": " + std::strerror(rc));
  }
  // One after another: attachments made at once by a fresh engine wait for each other
  // about a second.
  for (auto& s : sessions_) {
    s->connect(params);
    s->attached();
  }
}

ReaderProcess::~ReaderProcess() {
  bool busy = false;
  for (auto& s : sessions_)
    busy = busy || s->busy();
  // A session in the middle of a query may be long in the engine before it notices that
  // its stream is closed: nothing of what it reads is wanted.
  if (busy && pid_ > 0) ::kill(pid_, SIGKILL);
  sessions_.clear();
  reap(true);
}

void ReaderProcess::reap(bool wait) {
  std::lock_guard l(m_);
  if (reaped_ || pid_ <= 0) return;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, wait ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == pid_) {
    reaped_ = true;
    status_ = status;
  }
}

std::string ReaderProcess::howItEnded() {
  reap(false);
  if (!reaped_ && pid_ > 0) {
    // The stream of a child that is ending closes a moment before its end can be read:
    // it is given a moment (a child that runs on does not end within it).
    int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (fd >= 0) {
      pollfd p{fd, POLLIN, 0};
      ::poll(&p, 1, kEndingMs);
      ::close(fd);
    }
    reap(false);
  }
  {
    std::lock_guard l(m_);
    // A child that closed a session but runs on is of no more use.
    if (!reaped_ && pid_ > 0) {
      ::kill(pid_, SIGKILL);
      reaped_ = ::waitpid(pid_, &status_, 0) == pid_;
      return "перестал отвечать";
    }
  }
  std::lock_guard l(m_);
  if (!reaped_) return "завершился";
  if (WIFSIGNALED(status_)) return "завершён сигналом " + std::to_string(WTERMSIG(status_));
  return "завершился с кодом " + std::to_string(WEXITSTATUS(status_));
}

}  // namespace klonar::generation
