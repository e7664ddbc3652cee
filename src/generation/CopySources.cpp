#include "generation/CopySources.h"

#include "base/Error.h"
#include "db/Connection.h"
#include "generation/LocalSource.h"
#include "generation/ReaderProcess.h"
#include "generation/RunServices.h"

namespace klonar::generation {

CopySources::CopySources(RunServices& s, int count, const std::string& program)
    : s_(s), count_(count < 1 ? 1 : count) {
  if (!program.empty()) {
    reopen_ = s.cnSource.isOpen();
    db::ConnectionParams params = s.cnSource.params();
    params.database = db::Connection::clientPath(params.database, &s.fileSystem());
    s.cnSource.close();
    try {
      reader_ = std::make_unique<ReaderProcess>(program, params, count_);
      return;
    } catch (const Error&) {
      // Read here instead: a failure the reader met meets the copy again, and is
      // reported as the copy reports it.
      reader_.reset();
    }
  }
  for (int i = 0; i < count_; ++i) {
    db::Connection* c = &s.cnSource;
    if (count_ > 1) {
      connections_.push_back(std::make_unique<db::Connection>(s.cnSource.params()));
      connections_.back()->setFileSystem(&s.fileSystem());
      c = connections_.back().get();
    }
    local_.push_back(std::make_unique<LocalSource>(*c));
  }
}

CopySources::~CopySources() {
  local_.clear();
  connections_.clear();
  reader_.reset();
  // The run goes on with its own connection, as it was before the copy, unless a fault
  // ended the copy (a lost server is not asked again).
  if (!reopen_ || !s_.haltCause().fault.empty()) return;
  try {
    s_.cnSource.open();
  } catch (const Error&) {
  }
}

SourceRows& CopySources::at(int i) {
  if (reader_) return reader_->session(i);
  return *local_.at(static_cast<size_t>(i));
}

}  // namespace klonar::generation
