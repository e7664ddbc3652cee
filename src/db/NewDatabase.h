#pragma once

#include <string>
#include <vector>

#include "db/ConnectionParams.h"

namespace klonar::platform {
class FileSystem;
}

namespace klonar::db {

// True for a path the local machine holds (a drive path or one without a host part).
bool isLocalDatabasePath(const std::string& database);

// Creates a new dialect-1 database with default character set WIN1251 at params.database
// and runs the DDL statements in it (on a WIN1251 connection), one by one. A local path
// that already exists is refused with Error (kind FileError) and left untouched. A local
// database is built under its partial name (platform::partialFileName) and renamed into
// place once every statement ran: a build that fails or is ended half-way leaves nothing
// under the name, and the next build starts its partial file afresh.
void createDatabaseWith(const ConnectionParams& params, platform::FileSystem& fs,
                        const std::vector<std::string>& statements);

}  // namespace klonar::db
