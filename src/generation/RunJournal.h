#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klonar::generation {

// One change a run makes to the new database's schema that has to be undone, with what
// undoing it takes. A step is known by its kind and name; recording a step of the same
// kind and name again replaces the earlier one.
struct JournalStep {
  enum class Kind {
    ForcedWrites,  // switched off; undone by switching them on (name: the database)
    Trigger,       // switched off; undone by "alter trigger NAME active"
    Index,         // switched off; undone by "alter index NAME active"
    Constraint,    // dropped; undone by its re-create statement (any kind of constraint)
    Generator,     // undone by setting it to the largest key of table's column
  };
  Kind kind = Kind::Trigger;
  std::string name;
  std::string table;      // Constraint: its table; Generator: the table of the key
  std::string column;     // Generator: the key column
  std::string statement;  // Constraint: the full statement that re-creates it
  std::string type;       // Constraint: "PRIMARY KEY", "UNIQUE", "FOREIGN KEY"...

  static JournalStep forcedWrites(const std::string& database);
  static JournalStep trigger(const std::string& name);
  static JournalStep index(const std::string& name);
  static JournalStep constraint(const std::string& name, const std::string& table,
                                const std::string& statement, const std::string& type);
  static JournalStep generator(const std::string& name, const std::string& table,
                               const std::string& column);
  bool sameStep(const JournalStep& other) const { return kind == other.kind && name == other.name; }
};

// The run journal of one new database: a file beside the options store, named after the
// database, that holds what a generation or an import has changed in the new database's
// schema and not yet undone. A run records each step before it makes it and marks it
// undone once it is put back, so that after the run was killed (or the machine lost its
// power) the next run on that database, or "recover", finds exactly what is left to
// restore. A run that ends with every step undone removes the file.
//
// Why an append log: each step that is recorded or undone is one small record appended
// to the file and synced (fdatasync, and the folder once, when the file is made), so an
// update costs one write and one sync however long the journal is. Rewriting the whole
// journal into a synced temporary file and renaming it over the old one would cost a
// rewrite, two syncs and a rename per step, for a journal that holds a statement per
// dropped key. A record ends with its own checksum and a line feed: one that the power cut
// tore is recognised and ignored with everything after it (nothing after it can have been
// acted on, as each step waits for its record's sync), and the next writer cuts it off
// before appending.
//
// The records are text lines in UTF-8 (the names and statements exactly as the database
// gave them); the journal's readable form is the restore script (JournalRestore).
class RunJournal {
 public:
  // The journal of the database (as the project names it) in the folder (a native path).
  // Reads what an earlier run left there; nothing is written before the first record.
  RunJournal(std::string folder, std::string database);

  // The file's path: folder + "/klonar-journal-" + the database's file name (characters
  // other than letters, digits, "._-" as "_") + "-" + 8 hex digits of the whole database
  // text + ".log".
  static std::string pathFor(const std::string& folder, const std::string& database);
  const std::string& path() const { return path_; }
  const std::string& database() const { return database_; }

  // The steps recorded and not yet undone, in the order they were recorded.
  const std::vector<JournalStep>& pending() const { return pending_; }
  bool unfinished() const { return !pending_.empty(); }
  // A record that did not read whole (cut off by a crash) was found and ignored.
  bool hadTornRecord() const { return torn_; }

  // Records the steps before they are made: written and synced, in one record each but
  // with one sync for all. Throws Error (kind FileError) when the journal cannot be
  // written; the caller must then not make the steps.
  void record(const std::vector<JournalStep>& steps);
  void record(const JournalStep& step) { record(std::vector<JournalStep>{step}); }
  // Marks the steps undone (written and synced the same way); once no step is pending the
  // file is removed. Steps that are not pending are left out. Throws Error (FileError).
  void undone(const std::vector<JournalStep>& steps);
  void undone(const JournalStep& step) { undone(std::vector<JournalStep>{step}); }
  // The pending steps of one kind.
  std::vector<JournalStep> pendingOf(JournalStep::Kind kind) const;

 private:
  void load();
  void append(const std::string& bytes);
  void removeFile();

  std::string folder_, database_, path_;
  std::vector<JournalStep> pending_;
  std::uint64_t goodSize_ = 0;  // bytes of whole records; a torn tail lies beyond
  bool torn_ = false;
  bool exists_ = false;
};

}  // namespace klonar::generation
