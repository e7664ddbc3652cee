#pragma once

#include <memory>
#include <string>
#include <vector>

namespace klonar::db {
class Connection;
}

namespace klonar::generation {

class LocalSource;
class ReaderProcess;
class RunServices;
class SourceRows;

// Where the copy phase of a run reads the old database: the sessions of a reader process
// (ReaderProcess) when a reader program is given, so that reading and writing run in two
// processes; else, or when the reader cannot start or attach, attachments of this process
// (cnSource for a single source, attachments of their own for several). Both read the
// same rows with the same errors, so the log is the same either way.
//
// While the reader has the old database, cnSource is closed (through the embedded engine
// a database is open in one process only); it is opened again when the object goes, once
// the reader has ended, unless a fault ended the copy. The services must outlive the
// object.
class CopySources {
 public:
  CopySources(RunServices& services, int count, const std::string& program);
  ~CopySources();
  CopySources(const CopySources&) = delete;
  CopySources& operator=(const CopySources&) = delete;

  int count() const { return count_; }
  SourceRows& at(int i);
  // The reader process reads (not this process).
  bool inReader() const { return reader_ != nullptr; }

 private:
  RunServices& s_;
  int count_;
  bool reopen_ = false;
  std::unique_ptr<ReaderProcess> reader_;
  std::vector<std::unique_ptr<db::Connection>> connections_;
  std::vector<std::unique_ptr<LocalSource>> local_;
};

}  // namespace klonar::generation
