#pragma once

namespace klonar::db {

// The Firebird client library reacts to SIGINT and SIGTERM on its own: a thread of its
// shuts every connection down, while the program goes on using them (and may be exiting).
// After this call the library refuses every shutdown a signal asks for, so the program
// owns its signals: it decides how a run stops and its connections stay usable until it
// closes them. The library still hands the signals on to the program's own handlers.
// Idempotent; call it before the first connection. Throws DatabaseError when the library
// does not take the request.
void refuseSignalShutdown();

}  // namespace klonar::db
