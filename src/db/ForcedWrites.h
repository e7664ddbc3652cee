#pragma once

#include "db/ConnectionParams.h"

namespace klonar::platform {
class FileSystem;
}

namespace klonar::db {

class Connection;

// The forced writes (synchronous writes) of a database: read from its header through a
// connection, and switched by an attachment of its own that asks for them (as gfix -write
// does), which the database's owner or SYSDBA may do while others are attached. The
// services manager would do the same, but the embedded engine runs each service in a
// thread of its own: where no thread can be started (a process short of memory), it then
// never lets the program exit.
class ForcedWrites {
 public:
  // Whether the database of the connection writes synchronously. Opens a closed
  // connection. Throws DatabaseError.
  static bool read(Connection& connection);
  // Switches them on or off for the database of the parameters (user and password as for
  // the connection). Throws DatabaseError.
  static void set(const ConnectionParams& params, bool on,
                  const platform::FileSystem* fs = nullptr);
};

}  // namespace klonar::db
