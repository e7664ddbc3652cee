#include "db/DatabaseError.h"

#include <ibase.h>

#include "base/Text.h"

namespace klonar::db {

DatabaseError::DatabaseError(std::string message, long sqlCode, long gdsCode)
    : Error(ErrorKind::Database, std::move(message)), sqlCode_(sqlCode), gdsCode_(gdsCode) {}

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
  return DatabaseError(std::move(message), sqlCode, gds);
}

}  // namespace klonar::db
