#include "db/DatabaseError.h"

#include <ibase.h>

#include <cerrno>

#include "base/Text.h"

namespace klonar::db {
namespace {

bool isConnectionLost(ISC_STATUS code) {
  switch (code) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_conn_lost:
    case isc_lost_db_connection:
    case isc_att_shutdown:
    case isc_shutdown:
    case isc_shutinprog:
      return true;
    default:
      return false;
  }
}

bool isFileCannotGrow(ISC_STATUS code) {
  return code == isc_io_write_err;
}

bool isNoRoom(ISC_STATUS systemError) {
  return systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG;
}

}  // namespace

DatabaseError::DatabaseError(std::string message, long sqlCode, long gdsCode, Fault fault)
    : Error(ErrorKind::Database, std::move(message)),
      sqlCode_(sqlCode),
      gdsCode_(gdsCode),
      fault_(fault) {}

DatabaseError::Fault DatabaseError::faultOf(const long* status) {
  const ISC_STATUS* v = reinterpret_cast<const ISC_STATUS*>(status);
  bool lost = false, cannotGrow = false;
  // Clusters of (argument type, value); a counted string takes one value more.
  for (int i = 0; i < ISC_STATUS_LENGTH - 1 && v[i] != isc_arg_end;) {
    ISC_STATUS type = v[i], value = v[i + 1];
    if (type == isc_arg_gds) {
      lost = lost || isConnectionLost(value);
      cannotGrow = cannotGrow || isFileCannotGrow(value);
    } else if (type == isc_arg_unix) {
      cannotGrow = cannotGrow || isNoRoom(value);
    }
    i += type == isc_arg_cstring ? 3 : 2;
  }
  if (lost) return Fault::ConnectionLost;
  return cannotGrow ? Fault::FileCannotGrow : Fault::None;
}

DatabaseError DatabaseError::fromStatus(const long* status) {
  const ISC_STATUS* vector = reinterpret_cast<const ISC_STATUS*>(status);
  long sqlCode = isc_sqlcode(vector);
  long gds = (vector[0] == isc_arg_gds) ? static_cast<long>(vector[1]) : 0;
  std::string message;
  char buf[1024];
  const ISC_STATUS* p = vector;
  while (fb_interpret(buf, sizeof buf, &p) > 0) {
    if (!message.empty()) message += "\n";
    message += buf;
  }
  // The server speaks in its own character set; show what we can.
  if (!text::isValidUtf8(message)) message = text::fromCp1251(message);
  if (message.empty()) message = "Unknown database error";
  return DatabaseError(std::move(message), sqlCode, gds, faultOf(status));
}

DatabaseError::Fault faultOf(const Error& e) {
  const auto* d = dynamic_cast<const DatabaseError*>(&e);
  return d ? d->fault() : DatabaseError::Fault::None;
}

std::shared_ptr<const Error> keepError(const Error& e) {
  if (const auto* d = dynamic_cast<const DatabaseError*>(&e))
    return std::make_shared<DatabaseError>(*d);
  return std::make_shared<Error>(e);
}

}  // namespace klonar::db
