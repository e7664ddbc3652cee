#pragma once

#include <memory>
#include <string>

#include "base/Error.h"

namespace klonar::db {

// An error reported by the database client or server. The message is the server's whole
// text, its lines joined by line feeds; the kind is ErrorKind::Database.
class DatabaseError : public Error {
 public:
  // What the error says of the link and the database file, beyond the one statement:
  // after ConnectionLost (a network error, the connection or the database shut down) no
  // statement on that connection can succeed; after FileCannotGrow (the database file
  // cannot be written: the disk or quota is full, the file at its size limit) every
  // statement that needs a new page fails the same way.
  enum class Fault { None, ConnectionLost, FileCannotGrow };

  DatabaseError(std::string message, long sqlCode = 0, long gdsCode = 0, Fault fault = Fault::None);

  long sqlCode() const { return sqlCode_; }
  // The first error code of the status vector (isc_... number), 0 when unknown.
  long gdsCode() const { return gdsCode_; }
  Fault fault() const { return fault_; }

  // Builds the error from an ISC status vector.
  static DatabaseError fromStatus(const long* status);
  // The fault an ISC status vector reports, looking at every code and system error in it.
  static Fault faultOf(const long* status);

 private:
  long sqlCode_;
  long gdsCode_;
  Fault fault_;
};

// The fault of an error: None unless it is a DatabaseError that reports one.
DatabaseError::Fault faultOf(const Error& e);

// A copy of the error that stays what it is (a DatabaseError keeps its codes and fault),
// for keeping an error beyond its catch block: a plain copy to Error would lose them.
std::shared_ptr<const Error> keepError(const Error& e);

}  // namespace klonar::db
