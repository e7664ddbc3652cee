#pragma once

#include <vector>

#include "generation/GenerationPlan.h"

namespace klonar::db {
class Connection;
class Transaction;
}  // namespace klonar::db

namespace klonar::generation {

class RowObjects;

// The schema side of a plan, read from the recipient in a read-only transaction: what
// "Создать генераторы" makes for each catalogue row, and the foreign keys the run drops
// before the copy and re-creates after it. The connection and transaction must outlive
// the object. Throws Error when a system table cannot be read.
class SchemaPlanner {
 public:
  SchemaPlanner(db::Connection& recipient, db::Transaction& readOnly)
      : recipient_(recipient), tr_(readOnly) {}

  // The objects of one catalogue row (used or not) in the order the run makes them, each
  // marked when the recipient holds one of the name already; the error entry in place of
  // a trigger whose names are missing.
  void addRow(const RowObjects& row, std::vector<GenerationPlan::Object>& out);
  // Every foreign key of the recipient, ordered by name, with its columns in key order.
  std::vector<GenerationPlan::ForeignKey> foreignKeys();

 private:
  bool exists(const char* sql, const std::string& name);
  void add(std::vector<GenerationPlan::Object>& out, GenerationPlan::Object::Kind kind,
           const std::string& name, const std::string& table, const char* existsSql);

  db::Connection& recipient_;
  db::Transaction& tr_;
};

}  // namespace klonar::generation
