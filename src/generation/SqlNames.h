#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace klonar::db {
class Connection;
class Transaction;
}  // namespace klonar::db

namespace klonar::generation {

// Names that come from outside the catalogue (a table list file, the system tables of the
// old database) on their way into statements. Dialect 1 has no quoted identifiers (a text
// in double quotes is a string there), so such a name can be used only as a regular
// identifier: a Latin letter, then Latin letters, digits, "_" and "$", at most 31 of them.
// The server reads it in upper case, and stores the names of objects made so.
bool isRegularIdentifier(std::string_view name);

// The name of the database's table or view that the name, read as an unquoted identifier
// (in upper case), names exactly, as the system tables hold it; empty when the name is not
// a regular identifier or names no table. Throws Error when the system tables cannot be
// read.
std::string checkedTableName(db::Connection& connection, db::Transaction& transaction,
                             std::string_view name);

// The same for a column of that table (given as checkedTableName returned it).
std::string checkedColumnName(db::Connection& connection, db::Transaction& transaction,
                              const std::string& table, std::string_view name);

}  // namespace klonar::generation
