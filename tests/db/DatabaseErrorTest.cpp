#include <gtest/gtest.h>
#include <ibase.h>

#include <cerrno>
#include <vector>

#include "db/Connection.h"
#include "db/DatabaseError.h"

using namespace klonar;
using Fault = db::DatabaseError::Fault;

// What a status vector says of the link and the file: a lost connection, a database file
// that cannot grow, or only a failed statement. Strings and system errors between the
// codes are skipped by their own sizes.
TEST(DatabaseError, TellsLostConnectionsAndFullDisksFromOtherFailures) {
  static const char host[] = "127.0.0.1";
  static const char op[] = "write";
  static const char file[] = "/full/new.fdb";
  auto str = [](const char* s) { return reinterpret_cast<ISC_STATUS>(s); };
  struct Case {
    const char* name;
    std::vector<ISC_STATUS> status;
    Fault fault;
  };
  const std::vector<Case> cases = {
      {"server gone mid-statement",
       {isc_arg_gds, isc_network_error, isc_arg_string, str(host), isc_arg_gds, isc_net_read_err,
        isc_arg_end},
       Fault::ConnectionLost},
      {"connection shut down", {isc_arg_gds, isc_att_shutdown, isc_arg_end}, Fault::ConnectionLost},
      {"database shut down",
       {isc_arg_gds, isc_shutdown, isc_arg_string, str(file), isc_arg_end},
       Fault::ConnectionLost},
      {"no space left",
       {isc_arg_gds, isc_io_error, isc_arg_string, str(op), isc_arg_string, str(file), isc_arg_gds,
        isc_io_write_err, isc_arg_unix, ENOSPC, isc_arg_end},
       Fault::FileCannotGrow},
      {"file at its size limit",
       {isc_arg_gds, isc_io_error, isc_arg_cstring, 5, str(op), isc_arg_string, str(file),
        isc_arg_unix, EFBIG, isc_arg_end},
       Fault::FileCannotGrow},
      {"database file missing",
       {isc_arg_gds, isc_io_error, isc_arg_string, str(op), isc_arg_string, str(file), isc_arg_gds,
        isc_io_open_err, isc_arg_unix, ENOENT, isc_arg_end},
       Fault::None},
      {"key violation", {isc_arg_gds, isc_unique_key_violation, isc_arg_end}, Fault::None},
      {"wrong password", {isc_arg_gds, isc_login, isc_arg_end}, Fault::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ISC_STATUS> v = c.status;
    v.resize(ISC_STATUS_LENGTH, isc_arg_end);
    EXPECT_EQ(db::DatabaseError::faultOf(reinterpret_cast<const long*>(v.data())), c.fault);
    EXPECT_EQ(db::faultOf(db::DatabaseError::fromStatus(reinterpret_cast<const long*>(v.data()))),
              c.fault);
  }
  EXPECT_EQ(db::faultOf(Error(ErrorKind::Database, "not from the server")), Fault::None);
}

namespace {

// No database named: a sentence that says what to do, instead of the engine's I/O error on
// the file "".
TEST(DatabaseError, AnEmptyPathIsToldAsASentence) {
  for (const char* path : {"", "   "}) {
    db::Connection c;
    c.setParam("Database", path);
    try {
      c.open();
      ADD_FAILURE() << "opened";
    } catch (const Error& e) {
      EXPECT_EQ(e.text(),
                "Не указан путь к базе данных. Укажите файл базы данных (или сервер:путь к нему) "
                "и повторите.");
    }
    EXPECT_FALSE(c.isOpen());
  }
}

}  // namespace
