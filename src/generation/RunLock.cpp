#include "generation/RunLock.h"

#include <unistd.h>

#include "base/DateTime.h"
#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "generation/RunServices.h"

namespace klonar::generation {
namespace {

const char* const kVariable = "KLONAR_RUN";
// The engine keeps at most 255 characters of a context variable's value.
constexpr size_t kMostCharacters = 250;

const char* const kOtherRuns =
    "select MON$VARIABLE_VALUE from MON$CONTEXT_VARIABLES\r\n"
    "  where MON$VARIABLE_NAME = 'KLONAR_RUN' and MON$ATTACHMENT_ID <> CURRENT_CONNECTION";

std::string hostName() {
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return "?";
  return buf;
}

}  // namespace

bool RunLock::onServer(const std::string& database) {
  size_t colon = database.find(':');
  // No host before a colon, or a drive letter ("C:\x").
  if (colon == std::string::npos || colon <= 1) return false;
  // A host (with "/port" perhaps) never starts like a path.
  return database[0] != '/' && database[0] != '.' &&
         database.substr(0, colon).find('\\') == std::string::npos;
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
    set.prepare("select rdb$set_context('USER_SESSION', '" + std::string(kVariable) +
                "', :WHAT) from rdb$database");
    set.setParam("WHAT", db::Value::text(describe(what)));
    set.execute();
    set.fetch();  // a select's functions run as its row is fetched
    set.close();
  } catch (const Error& e) {
    throw Error(ErrorKind::Database, "Новая база данных " + params.database +
                                         " не открылась для запуска (" +
                                         RunServices::oneLine(e.message()) + "); запуск не начат");
  }
  std::string other;
  try {
    db::Statement look(*c);
    look.prepare(kOtherRuns, db::ParamStyle::Unscanned);
    look.execute();
    if (look.fetch()) other = look.value(0).text();
    look.close();
  } catch (const Error& e) {
    throw Error(ErrorKind::Database, "Не удалось проверить, не занята ли новая база данных " +
                                         params.database + " другим запуском (" +
                                         RunServices::oneLine(e.message()) + "); запуск не начат");
  }
  if (!other.empty())
    throw Error(ErrorKind::Database, "Новая база данных " + params.database +
                                         " занята другим запуском (" + other +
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
