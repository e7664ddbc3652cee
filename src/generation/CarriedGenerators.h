#pragma once

#include <map>
#include <set>
#include <string>

namespace klonar::db {
class Connection;
}

namespace klonar::generation {

class GenDB;

// The generators of the old database that the catalogue leaves alone. A run sets the
// generators its catalogue rows name (updateCatalogueGenerators); every other generator keeps the
// value the new database's scripts gave it, so that the first key taken from it after the
// run would collide with the keys copied. carry() gives each generator that both databases
// hold and that no catalogue row sets (a row with a GENNAME and a PRIMARYINDFIELD) the old
// database's value when that is the higher, with one log line each. Names the dialect-1
// statements cannot spell (not regular identifiers) are passed over.
//
// A failure to read or set a value is counted in ScriptErrorCount and logged, as the schema
// statements are; the walk goes on. Nothing happens while the old database is not
// connected. The window must outlive the object.
class CarriedGenerators {
 public:
  explicit CarriedGenerators(GenDB& window) : w_(window) {}

  void carry();

  // The line of a generator given the old database's value.
  static std::string carriedLine(const std::string& name, long long oldValue, long long newValue);

 private:
  // The user generators of the database with their values; false when they cannot be read.
  bool readValues(db::Connection& c, std::map<std::string, long long>& values);
  // The generators the catalogue's rows set, in upper case.
  std::set<std::string> catalogueGenerators();

  GenDB& w_;
};

}  // namespace klonar::generation
