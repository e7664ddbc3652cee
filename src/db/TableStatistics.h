#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "db/ConnectionParams.h"

namespace klonar::db {

// How many records tables hold, as the server's statistics service counts them from the
// data pages (what gstat -r shows as "total records"): without reading the records, so at
// a small part of the cost of counting them, and without a transaction (a table being
// changed is counted as its pages stand). Through the embedded engine the service runs in
// this process; "host:path" asks that server.
class TableStatistics {
 public:
  // The records of each table named (upper case names as the system tables hold them)
  // that the database has; tables it lacks are left out. Empty when the service cannot
  // be used (an older server, a user without the right): nothing is thrown.
  static std::map<std::string, std::int64_t> records(const ConnectionParams& params,
                                                     const std::vector<std::string>& tables);
};

}  // namespace klonar::db
