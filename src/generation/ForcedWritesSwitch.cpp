#include "generation/ForcedWritesSwitch.h"

#include <thread>

#include "base/Error.h"
#include "db/DatabaseError.h"
#include "db/ForcedWrites.h"
#include "generation/GenerationOptions.h"
#include "generation/RunJournal.h"
#include "generation/RunServices.h"

namespace klonar::generation {
namespace {

// isc_io_error: "I/O error during \"...\" operation for file ...".
constexpr long kIoError = 335544344L;

}  // namespace

bool ForcedWritesSwitch::isTransient(const Error& e) {
  const auto* d = dynamic_cast<const db::DatabaseError*>(&e);
  // Only a failed read or write of the file: a refused "lock" (the file held by another
  // engine) stays refused, and trying it again has been seen to upset the engine's state.
  return d && d->gdsCode() == kIoError &&
         (d->message().find("\"write\"") != std::string::npos ||
          d->message().find("\"read\"") != std::string::npos);
}

void ForcedWritesSwitch::withRetries(const std::function<void()>& attempt, int tries,
                                     std::chrono::milliseconds firstPause) {
  std::chrono::milliseconds pause = firstPause;
  for (int i = 1;; ++i) {
    try {
      attempt();
      return;
    } catch (const Error& e) {
      if (i >= tries || !isTransient(e)) throw;
    }
    std::this_thread::sleep_for(pause);
    pause *= 2;
  }
}

void ForcedWritesSwitch::switchOff(const GenerationOptions& options, RunJournal* journal) {
  if (off_ || options.forcedWrites || !s_.cnRecipient.isOpen()) return;
  try {
    if (!db::ForcedWrites::read(s_.cnRecipient)) return;
  } catch (const Error&) {
    return;
  }
  params_ = s_.cnRecipient.params();
  journal_ = journal;
  if (journal_) journal_->record(JournalStep::forcedWrites(params_.database));
  try {
    withRetries([this] { db::ForcedWrites::set(params_, false, &s_.fileSystem()); });
    off_ = true;
  } catch (const Error&) {
    // Refused before anything changed (a user who may not switch them), or cut off after
    // the header was written: the header tells which.
    bool stillOn = false;
    try {
      stillOn = db::ForcedWrites::read(s_.cnRecipient);
    } catch (const Error&) {
    }
    off_ = !stillOn;
    if (stillOn && journal_) journal_->undone(JournalStep::forcedWrites(params_.database));
  }
}

void ForcedWritesSwitch::restore() {
  if (!off_) return;
  off_ = false;
  try {
    withRetries([this] { db::ForcedWrites::set(params_, true, &s_.fileSystem()); });
  } catch (const Error& e) {
    s_.logError("Не удалось включить синхронную запись (Forced Writes) новой базы данных " +
                params_.database + " (" + RunServices::oneLine(e.message()) +
                "); включите её командой gfix -write sync " + params_.database);
    s_.refresh();
    return;
  }
  try {
    if (journal_) journal_->undone(JournalStep::forcedWrites(params_.database));
  } catch (const Error& e) {
    s_.logError(e.message());
    s_.refresh();
  }
}

}  // namespace klonar::generation
