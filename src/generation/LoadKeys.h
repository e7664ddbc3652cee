#pragma once

#include <string>
#include <vector>

namespace klonar::generation {

class GenDB;

// The primary and unique keys of the recipient that a run builds after the load instead of
// keeping them up to date row by row. A key is dropped before the copy only where no
// duplicate can reach its table:
//   - the run copies the table once (one catalogue row with one copy) and the table is
//     empty when the copy phase begins;
//   - no trigger of the table is active (a trigger could change the key's values);
//   - the old database's table has a primary or unique key on the same columns, and each
//     of those columns has the same type, length, scale, character set and collation in
//     both databases, so that the copy passes its values unchanged;
//   - no foreign key of the recipient refers to it any more.
// Elsewhere the key stays, and a row that would duplicate a key is refused in row order as
// before. A dropped key is logged with its re-create statement (its own name, its columns,
// its index under the index's own name and direction) and recorded in the run's journal
// before it is dropped; restore() re-creates every key still dropped, whatever ended the
// run, and what it cannot re-create stays in the window's list (and the journal) for the
// restore script. Reading the system tables and dropping a key are guarded like
// executeStatement, so the run goes on to its restore phase.
class LoadKeys {
 public:
  explicit LoadKeys(GenDB& window) : w_(window) {}

  // Drops the keys of the tables named (the tables the run copies once) that qualify, on
  // the recipient, reading the old database through cnSource. Writes nothing when none does.
  void drop(const std::vector<std::string>& tables);
  // Re-creates the keys of the window's list ("Создание ограничения: " + statement); each
  // failure is counted in ErrorCount and the next key is tried. Writes nothing when the
  // list is empty.
  void restore();

 private:
  GenDB& w_;
};

}  // namespace klonar::generation
