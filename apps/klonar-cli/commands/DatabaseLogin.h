#pragma once

#include <memory>

#include "CliOptions.h"

namespace klonar::db {
class Connection;
}

namespace klonar::cli {

// The database of export and import: --database PATH with the login of --database-user,
// --database-password, --database-dialect and --database-charset (defaults as on the page
// "Пароли"). Opens the connection (throws DatabaseError).
std::unique_ptr<db::Connection> openDatabase(const CliOptions& options);
std::vector<OptionSpec> databaseOptionSpecs();

}  // namespace klonar::cli
