#pragma once

#include <string>
#include <vector>

#include "generation/GenerationPlan.h"

namespace klonar::db {
class Connection;
class Statement;
class Transaction;
}  // namespace klonar::db
namespace klonar::framework {
class Events;
class Log;
}  // namespace klonar::framework

namespace klonar::generation {

class RecipientTable;

// The plan of one copy of a table with one filter: the run's own source query and the
// recipient as the run describes it (RecipientTable, in a read-only transaction), the
// fields matched by name, every value the copy would convert asked of the copy's own
// conversion (NarrowingRule), and the recipient's NOT NULL columns without default.
// Only the columns that can make a difference are read from the source. Nothing is
// written. The connections, transactions, events and log must outlive the object.
class CopyPlanner {
 public:
  CopyPlanner(db::Connection& source, db::Transaction& sourceReadOnly, db::Connection& recipient,
              db::Transaction& recipientReadOnly, framework::Events& events, framework::Log& log);

  // Reads the source rows through the filter. Throws Error when a system table of either
  // database cannot be read; a table or filter that does not open is part of the result.
  GenerationPlan::Copy plan(const std::string& table, const std::string& filter);
  // True when the user cancelled during the last plan (its counts are then partial).
  bool cancelled() const { return cancelled_; }
  // "Блокировать все триггеры": the recipient's triggers are off during the copy.
  void setTriggersLocked(bool locked) { triggersLocked_ = locked; }

 private:
  struct Measure;
  struct Required;
  struct Layout;
  // The columns of the copy's lines, and which source columns are read to count them.
  Layout measure(GenerationPlan::Copy& copy, const db::Statement& described,
                 const RecipientTable& recipient);
  // The run's source query executes and gives its first row (or none).
  bool sourceRuns(const std::string& sql);
  bool recipientHasRows(const std::string& table);
  // Reads the rows and counts; false when the statement does not run.
  bool readRows(GenerationPlan::Copy& copy, db::Statement& rows, const Layout& layout,
                int recipientColumns);
  long long scalar(db::Connection& c, db::Transaction& t, const std::string& sql,
                   const std::string& table);

  db::Connection& source_;
  db::Transaction& sourceTr_;
  db::Connection& recipient_;
  db::Transaction& recipientTr_;
  framework::Events& events_;
  framework::Log& log_;
  bool cancelled_ = false;
  bool triggersLocked_ = true;
};

}  // namespace klonar::generation
