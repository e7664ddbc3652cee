#pragma once

#include <string>

namespace klonar::generation {

class GenDB;
class RunServices;

// Dropping the recipient's foreign keys before the copy and re-creating them after it,
// each as it was: its columns, the referenced columns, its ON UPDATE / ON DELETE rules and
// its own index name. Both act only when one of the two foreign key options is on. Reading
// the system tables and dropping a key are guarded like executeStatement, so the run goes on
// to its restore phase; the list holds only the keys that were really dropped.
class ForeignKeys {
 public:
  explicit ForeignKeys(GenDB& window) : w_(window) {}

  // dropForeignKeys. Each key's ADD CONSTRAINT statement is logged before it is dropped
  // ("Для восстановления ограничения: ") and, in a run that keeps a journal
  // (GenDB::journal), recorded there first, so no key is lost with the run.
  void drop();
  // restoreForeignKeys: the first key that cannot be re-created is counted in ErrorCount
  // and ends the operation, the list kept; the window's foreignKeysRestored tells how many
  // of its statements ran before. Each key re-created is marked undone in the journal.
  void restore();
  // One ADD CONSTRAINT statement on the recipient, logged first ("Создание ограничения: ");
  // a failure is counted in ErrorCount. False on failure. The keys built after the load
  // are re-created the same way.
  static bool create(RunServices& services, const std::string& statement);

 private:
  // The ADD CONSTRAINT statement of one foreign key, or "" after a logged failure.
  std::string describe(const std::string& constraint, const std::string& indexName,
                       std::string& tableName);
  GenDB& w_;
};

}  // namespace klonar::generation
