#pragma once

#include <string>

#include "base/Error.h"

namespace klonar::db {

// An error reported by the database client or server. The message is the server's whole
// text, its lines joined by line feeds; the kind is ErrorKind::Database.
class DatabaseError : public Error {
 public:
  DatabaseError(std::string message, long sqlCode = 0, long gdsCode = 0);

  long sqlCode() const { return sqlCode_; }
  // The first error code of the status vector (isc_... number), 0 when unknown.
  long gdsCode() const { return gdsCode_; }

  // Builds the error from an ISC status vector.
  static DatabaseError fromStatus(const long* status);

 private:
  long sqlCode_;
  long gdsCode_;
};

}  // namespace klonar::db
