#include "generation/RunLock.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/DateTime.h"
#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "generation/RunServices.h"

namespace klonar::generation {
namespace {

// The engine keeps at most 255 characters of a context variable's value.
constexpr size_t kMostCharacters = 250;

const char* const kOtherRuns =
    "select v.MON$VARIABLE_VALUE, o.MON$VARIABLE_VALUE\r\n"
    "  from MON$CONTEXT_VARIABLES v left join MON$CONTEXT_VARIABLES o\r\n"
    "    on o.MON$ATTACHMENT_ID = v.MON$ATTACHMENT_ID and o.MON$VARIABLE_NAME = "
    "'KLONAR_RUN_OWNER'\r\n"
    "  where v.MON$VARIABLE_NAME = 'KLONAR_RUN' and v.MON$ATTACHMENT_ID <> CURRENT_CONNECTION";
// How long a lock whose run is gone from this machine is waited for, and how often looked at.
constexpr int kStaleWaitMs = 5000;
constexpr int kStalePauseMs = 100;

// Who holds a lock: the description, and "host pid" of the run's process.
struct Holder {
  std::string what, owner;
};

Holder otherHolder(db::Connection& c) {
  Holder h;
  db::Statement look(c);
  look.prepare(kOtherRuns, db::ParamStyle::Unscanned);
  look.execute();
  if (look.fetch()) {
    h.what = look.value(0).text();
    h.owner = look.value(1).isNull() ? std::string() : look.value(1).text();
  }
  look.close();
  return h;
}

std::string hostName() {
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return "?";
  return buf;
}

// This process as a lock's owner: "host pid".
std::string owner() {
  return hostName() + " " + std::to_string(::getpid());
}

// The owner is a process of this machine that no longer runs.
bool gone(const std::string& owner) {
  size_t blank = owner.rfind(' ');
  if (blank == std::string::npos || owner.substr(0, blank) != hostName()) return false;
  long pid = std::strtol(owner.c_str() + blank + 1, nullptr, 10);
  return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

bool RunLock::onServer(const std::string& database) {
  return db::Connection::onServer(database);
}

RunLock::RunLock() = default;

RunLock::~RunLock() {
  release();
}

bool RunLock::held() const {
  return attachment_ && attachment_->isOpen();
}

std::string RunLock::describe(const std::string& what) {
  DateTime now = DateTime::now();
  std::string d = what + "; klonar, процесс " + std::to_string(::getpid()) + " на " + hostName() +
                  ", начат " + now.dateText() + " " + now.timeText();
  return text::left(d, kMostCharacters);
}

void RunLock::take(const db::ConnectionParams& params, const platform::FileSystem* fs,
                   const std::string& what) {
  release();
  auto c = std::make_unique<db::Connection>(params);
  c->setFileSystem(fs);
  try {
    c->open();
    db::Statement set(*c);
    set.prepare(
        "select rdb$set_context('USER_SESSION', 'KLONAR_RUN_OWNER', :OWNER), "
        "rdb$set_context('USER_SESSION', 'KLONAR_RUN', :WHAT) from rdb$database");
    set.setParam("OWNER", db::Value::text(owner()));
    set.setParam("WHAT", db::Value::text(describe(what)));
    set.execute();
    set.fetch();  // a select's functions run as its row is fetched
    set.close();
  } catch (const Error& e) {
    throw Error(ErrorKind::Database, "Новая база данных " + params.database +
                                         " не открылась для запуска (" +
                                         RunServices::oneLine(e.message()) + "); запуск не начат");
  }
  // A run of this machine that is gone (killed) leaves its lock until the server notices
  // that its connection closed: that one is waited for a little, a live one is not.
  Holder other;
  for (int waited = 0;; waited += kStalePauseMs) {
    try {
      other = otherHolder(*c);
    } catch (const Error& e) {
      throw Error(ErrorKind::Database, "Не удалось проверить, не занята ли новая база данных " +
                                           params.database + " другим запуском (" +
                                           RunServices::oneLine(e.message()) +
                                           "); запуск не начат");
    }
    if (other.what.empty() || !gone(other.owner) || waited >= kStaleWaitMs) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kStalePauseMs));
  }
  if (!other.what.empty())
    throw Error(ErrorKind::Database, "Новая база данных " + params.database +
                                         " занята другим запуском (" + other.what +
                                         "); запуск не начат");
  attachment_ = std::move(c);
}

void RunLock::release() {
  if (!attachment_) return;
  try {
    attachment_->close();
  } catch (const Error&) {
    // A lost attachment: the server drops it, and the lock with it.
    attachment_->abandon();
  }
  attachment_.reset();
}

}  // namespace klonar::generation
