#include "db/Connection.h"

#include <ibase.h>

#include <cctype>
#include <filesystem>
#include <vector>

#include "base/Text.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "platform/LocalFileSystem.h"

namespace klonar::db {
namespace {

class Dpb {
 public:
  Dpb() { bytes_.push_back(isc_dpb_version1); }
  void add(char tag, std::string_view value) {
    bytes_.push_back(tag);
    bytes_.push_back(static_cast<char>(value.size()));
    bytes_.append(value.substr(0, 255));
  }
  void addInt(char tag, int value) {
    bytes_.push_back(tag);
    bytes_.push_back(4);
    for (int i = 0; i < 4; ++i)
      bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  const char* data() const { return bytes_.data(); }
  short size() const { return static_cast<short>(bytes_.size()); }

 private:
  std::string bytes_;
};

// Every string of the parameter block (file name, user, password, role) goes as UTF-8:
// the client library otherwise reads them in the locale's character set and refuses a
// Cyrillic user name.
Dpb makeDpb(const ConnectionParams& p) {
  Dpb dpb;
  dpb.add(isc_dpb_utf8_filename, "");
  if (!p.user.empty()) dpb.add(isc_dpb_user_name, p.user);
  if (!p.password.empty()) dpb.add(isc_dpb_password, p.password);
  if (!text::trim(p.role).empty()) dpb.add(isc_dpb_sql_role_name, p.role);
  std::string cs = text::trim(p.charset);
  dpb.add(isc_dpb_lc_ctype, cs.empty() ? "NONE" : cs);
  dpb.addInt(isc_dpb_sql_dialect, p.dialect);
  if (p.forcedWrites >= 0) dpb.addInt(isc_dpb_force_write, p.forcedWrites ? 1 : 0);
  return dpb;
}

bool isDrivePath(std::string_view s) {
  return s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':' &&
         (s.size() == 2 || s[2] == '\\' || s[2] == '/');
}

const platform::FileSystem& fileSystem(const platform::FileSystem* fs) {
  return fs ? *fs : platform::LocalFileSystem::instance();
}

}  // namespace

Connection::Connection() = default;

Connection::Connection(ConnectionParams params) : params_(std::move(params)) {}

Connection::~Connection() {
  close();
}

void Connection::setParam(std::string_view name, std::string_view value) {
  if (text::sameText(name, "Database")) {
    params_.database = std::string(value);
  } else if (text::sameText(name, "User_Name")) {
    params_.user = std::string(value);
  } else if (text::sameText(name, "Password")) {
    params_.password = std::string(value);
  } else if (text::sameText(name, "RoleName")) {
    params_.role = std::string(value);
  } else if (text::sameText(name, "SQLDialect")) {
    params_.dialect = static_cast<int>(text::toIntDef(value, 1));
  } else if (text::sameText(name, "ServerCharSet")) {
    params_.charset = std::string(value);
  }
}

std::string Connection::param(std::string_view name) const {
  if (text::sameText(name, "Database")) return params_.database;
  if (text::sameText(name, "User_Name")) return params_.user;
  if (text::sameText(name, "Password")) return params_.password;
  if (text::sameText(name, "RoleName")) return params_.role;
  if (text::sameText(name, "SQLDialect")) return std::to_string(params_.dialect);
  if (text::sameText(name, "ServerCharSet")) return params_.charset;
  return {};
}

std::string Connection::clientPath(std::string_view database, const platform::FileSystem* fs) {
  std::string db = text::trim(database);
  if (db.empty()) return db;
  if (isDrivePath(db)) return fileSystem(fs).native(db).string();
  // host:path, host/port:path, inet://..., xnet://...: the client library's business.
  if (db.find(':') != std::string::npos) return db;
  std::error_code ec;
  std::filesystem::path p = fileSystem(fs).native(db);
  auto abs = std::filesystem::absolute(p, ec);
  return ec ? p.string() : abs.lexically_normal().string();
}

void Connection::open() {
  if (isOpen()) return;
  // The engine would answer with an I/O error on the file "".
  if (text::isBlank(params_.database))
    throw Error(ErrorKind::Mistake,
                "Не указан путь к базе данных. Укажите файл базы данных (или сервер:путь к нему) "
                "и повторите");
  ISC_STATUS_ARRAY status;
  std::string path = clientPath(params_.database, fs_);
  Dpb dpb = makeDpb(params_);
  isc_db_handle h = 0;
  if (isc_attach_database(status, 0, path.c_str(), &h, dpb.size(), dpb.data())) {
    throw DatabaseError::fromStatus(status);
  }
  handle_ = h;
}

void Connection::close() {
  if (!isOpen()) return;
  for (Statement* s : std::set<Statement*>(statements_))
    s->invalidate();
  for (Transaction* t : std::set<Transaction*>(transactions_))
    t->abandon();
  ISC_STATUS_ARRAY status;
  isc_db_handle h = handle_;
  if (isc_detach_database(status, &h)) {
    // A broken link cannot be detached cleanly; the handle is gone either way.
  }
  handle_ = 0;
}

void Connection::abandon() {
  if (!isOpen()) return;
  ISC_STATUS_ARRAY status;
  isc_db_handle h = handle_;
  fb_cancel_operation(status, &h, fb_cancel_abort);
  // The statements and transactions now fail at once on the client's side.
  close();
}

void Connection::ensureOpen() {
  if (!isOpen()) open();
}

bool Connection::onServer(std::string_view database) {
  size_t colon = database.find(':');
  // No host before a colon, or a drive letter ("C:\x").
  if (colon == std::string_view::npos || colon <= 1) return false;
  // A host (with "/port" perhaps) never starts like a path.
  return database[0] != '/' && database[0] != '.' &&
         database.substr(0, colon).find('\\') == std::string_view::npos;
}

Encoding Connection::encoding() const {
  std::string cs = text::upperAscii(text::trim(params_.charset));
  return cs == "UTF8" || cs == "UNICODE_FSS" ? Encoding::Utf8 : Encoding::Cp1251;
}

void Connection::execute(std::string_view sql) {
  Statement st(*this);
  st.prepare(sql, ParamStyle::Unscanned);
  st.execute();
}

void Connection::createDatabase(const ConnectionParams& params, std::string_view defaultCharset,
                                int pageSize, const platform::FileSystem* fs) {
  ISC_STATUS_ARRAY status;
  std::string path = clientPath(params.database, fs);
  Dpb dpb = makeDpb(params);
  dpb.addInt(isc_dpb_page_size, pageSize);
  if (!defaultCharset.empty()) dpb.add(isc_dpb_set_db_charset, defaultCharset);
  isc_db_handle h = 0;
  if (isc_create_database(status, 0, path.c_str(), &h, dpb.size(), dpb.data(), 0)) {
    throw DatabaseError::fromStatus(status);
  }
  isc_detach_database(status, &h);
}

void Connection::dropDatabase(const ConnectionParams& params, const platform::FileSystem* fs) {
  ISC_STATUS_ARRAY status;
  std::string path = clientPath(params.database, fs);
  Dpb dpb = makeDpb(params);
  isc_db_handle h = 0;
  if (isc_attach_database(status, 0, path.c_str(), &h, dpb.size(), dpb.data()))
    throw DatabaseError::fromStatus(status);
  if (isc_drop_database(status, &h)) {
    DatabaseError e = DatabaseError::fromStatus(status);
    isc_detach_database(status, &h);
    throw e;
  }
}

}  // namespace klonar::db
