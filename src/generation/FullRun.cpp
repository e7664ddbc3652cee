#include "generation/FullRun.h"

#include <exception>

#include "base/Error.h"
#include "base/Text.h"
#include "db/DataSet.h"
#include "db/Transaction.h"
#include "framework/Log.h"
#include "generation/CarriedGenerators.h"
#include "generation/CopyPasses.h"
#include "generation/CopyProgress.h"
#include "generation/CopySchedule.h"
#include "generation/CopySources.h"
#include "generation/DirectChannel.h"
#include "generation/GenDB.h"
#include "generation/RecipientTable.h"
#include "generation/RestoreScript.h"
#include "generation/RunHalt.h"
#include "generation/TableCopier.h"

namespace klonar::generation {
namespace {

// The run phase of the services for as long as the run lasts.
class RunScope {
 public:
  explicit RunScope(RunServices& s) : s_(s) { s_.beginRun(); }
  ~RunScope() { s_.setRunPhase(RunServices::RunPhase::Idle); }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  RunServices& s_;
};

}  // namespace

FullRun::FullRun(GenDB& window) : w_(window), forcedWrites_(window.services()), guard_(window) {}

void FullRun::run() {
  RunServices& s = w_.services();
  if (w_.options().synchroniseScript) w_.synchroniseScripts();
  RunScope scope(s);
  wholeRun_ = true;
  std::exception_ptr failure;
  try {
    prepareRun();
    copyTables();
  } catch (const RunHalt&) {
  } catch (...) {
    failure = std::current_exception();
  }
  // A run that could not open its databases has touched nothing and has ended already.
  if (!opened_ && failure) std::rethrow_exception(failure);
  try {
    restore(failure || s.haltCause().any());
  } catch (...) {
    if (!failure) throw;
  }
  if (failure) std::rethrow_exception(failure);
  const RunServices::HaltCause& cause = s.haltCause();
  if (!cause.fault.empty()) throw Error(ErrorKind::Database, cause.fault);
  if (cause.byUser) throw Abort();
}

void FullRun::prepareRun() {
  RunServices& s = w_.services();
  w_.resetRun();
  openDatabases();
  if (wholeRun_) {
    guard_.begin("генерация, проект " + std::to_string(w_.currentProjectId()));
    // Only a whole run switches them: its restore phase is sure to switch them back.
    forcedWrites_.switchOff(w_.options(), guard_.journal());
  }
  s.stopIfCancelled();
  s.emptyLine();
  w_.selectScripts(ScriptSelection::BeforeCopy);
  w_.executeSelectedScripts();
  s.stopIfCancelled();
  w_.createGenerators();
  s.stopIfCancelled();
  if (w_.options().runScriptsBeforeCopy) {
    w_.selectScripts(ScriptSelection::AfterCopy);
    w_.executeSelectedScripts();
    s.stopIfCancelled();
  }
  s.emptyLine();
  triggersTouched_ = true;
  w_.switchTriggersOff();
  s.stopIfCancelled();
  indexesTouched_ = true;
  w_.switchIndexesOff();
  s.stopIfCancelled();
  keysTouched_ = true;
  w_.dropForeignKeys();
  s.stopIfCancelled();
  w_.dropLoadKeys(copiedOnce());
}

std::vector<std::string> FullRun::copiedOnce() {
  const std::vector<ParallelCopy::Row>& rows = sizedCopies();
  std::vector<std::string> once;
  for (const ParallelCopy::Row& r : rows) {
    size_t copies = 0;
    for (const ParallelCopy::Row& o : rows)
      if (text::sameText(text::trim(o.table), text::trim(r.table))) copies += o.filters.size();
    // A small table's key costs less kept up to date than built again.
    bool small = !r.bounds.empty() && schedule_->isSmall(r.bounds[0]);
    if (copies == 1 && r.filters.size() == 1 && !small) once.push_back(r.table);
  }
  return once;
}

const std::vector<ParallelCopy::Row>& FullRun::sizedCopies() {
  catalogueCopies();
  if (!schedule_) schedule_.emplace(w_.services(), *copies_, w_.smallCopyRows);
  return *copies_;
}

void FullRun::openDatabases() {
  RunServices& s = w_.services();
  RunServices::RunPhase phase = s.runPhase();
  s.setRunPhase(RunServices::RunPhase::Idle);
  w_.connectSource();
  w_.connectRecipient();
  s.setRunPhase(phase);
  opened_ = s.cnSource.isOpen() && s.cnRecipient.isOpen();
  if (opened_) return;
  std::vector<std::string> why;
  if (!s.cnSource.isOpen())
    why.push_back("не открылась старая база данных " + s.cnSource.param("Database") + " (" +
                  s.sourceFailure() + ")");
  if (!s.cnRecipient.isOpen())
    why.push_back("не открылась новая база данных " + s.cnRecipient.param("Database") + " (" +
                  s.recipientFailure() + ")");
  std::string line = "Генерация не начата: " + text::join(why, "; ");
  ++s.counters.ErrorCount;
  s.logError("Ошибка №" + std::to_string(s.counters.ErrorCount) + "\r");
  s.logError(line);
  s.disconnectSource();
  w_.disconnectRecipient();
  s.logCounters();
  throw Error(ErrorKind::Database, line);
}

const std::vector<ParallelCopy::Row>& FullRun::catalogueCopies() {
  if (copies_) return *copies_;
  db::DataSet& t = w_.catalogue();
  db::DataSet& f = w_.filters();
  std::vector<ParallelCopy::Row> rows;
  if (!t.isActive()) t.open();
  for (t.first(); !t.eof(); t.next()) {
    std::vector<std::string> filterRows;
    if (!f.isEmpty()) {
      for (f.first(); !f.eof(); f.next())
        filterRows.push_back(f["FILTERTABLE"].asText());
    }
    rows.push_back(
        {t["TABLENAME"].asText(), CopyPasses::filters(t["ISISPOLZ"].asText(), filterRows)});
  }
  copies_ = std::move(rows);
  return *copies_;
}

void FullRun::copyTables() {
  RunServices& s = w_.services();
  copyStarted_ = true;
  guard_.recordGenerators();
  std::vector<ParallelCopy::Row> rows = sizedCopies();
  const CopySchedule& schedule = *schedule_;
  size_t tables = 0;
  for (const ParallelCopy::Row& r : rows)
    tables += r.filters.empty() ? 0 : 1;
  CopyProgress bars(s.log());
  bars.begin(static_cast<std::int64_t>(tables));
  const GenerationOptions& o = w_.options();
  bool orderHarmless = o.disableTriggers && o.foreignKeysOn();
  int workers = orderHarmless ? schedule.workers(w_.copyJobs) : 1;
  // The recipient's columns described once for every table; should that fail, each table
  // reads its own (and says what fails).
  std::optional<ColumnTraits> traits;
  try {
    db::Transaction t(s.cnRecipient, db::Transaction::Access::ReadOnly);
    traits = ColumnTraits::read(s.cnRecipient, t);
    t.commit();
  } catch (const Error&) {
    traits.reset();
  }
  const ColumnTraits* known = traits ? &*traits : nullptr;
  CopySources sources(s, workers, w_.readerProgram);
  if (workers > 1) {
    ParallelCopy(
        s, std::move(rows), workers, schedule.aloneFrom(w_.copyJobs), &bars,
        [&sources](int i) -> SourceRows& { return sources.at(i); }, known)
        .run();
    return;
  }
  for (const ParallelCopy::Row& r : rows) {
    s.stopIfCancelled();
    for (size_t i = 0; i < r.filters.size(); ++i) {
      bars.table(r.table, r.sizes[i]);
      DirectChannel channel(s, r.table, &bars);
      TableCopier(channel, sources.at(0), s.cnRecipient, known).Convert(r.table, r.filters[i]);
    }
    s.plain("---");
    s.refresh();
    if (!r.filters.empty()) bars.tableDone();
  }
}

void FullRun::finishRun() {
  restore(false);
}

void FullRun::restore(bool early) {
  RunServices& s = w_.services();
  using Phase = RunServices::RunPhase;
  bool inRun = s.runPhase() != Phase::Idle;
  if (inRun) s.setRunPhase(Phase::Restoring);
  std::exception_ptr failure;
  try {
    w_.connectRecipient();
    // Keys and indexes are built on new pages: without room every try fails, and the
    // engine has been seen to crash building a large index on a full disk. They wait in
    // the restore script.
    bool room = !s.haltCause().recipientFull;
    if (!room)
      s.logError("Новой базе данных не хватает места: ограничения и индексы не восстанавливаются.");
    if (room && (!early || keysTouched_)) {
      w_.restoreLoadKeys();
      w_.restoreForeignKeys();
    }
    if (!early || triggersTouched_) w_.enableAllTriggers();
    if (room && (!early || indexesTouched_)) w_.enableAllIndexes();
    if (!early || copyStarted_) {
      int failed = s.counters.ScriptErrorCount;
      w_.updateGenerators();
      if (w_.options().carryGenerators) CarriedGenerators(w_).carry();
      guard_.generatorsUpdated(s.counters.ScriptErrorCount == failed);
    }
    if (!early) {
      // The late scripts are work again: a stop request skips what is left of them.
      if (inRun) s.setRunPhase(Phase::Working);
      s.stopIfCancelled();
      w_.connectRecipient();
      if (!w_.options().runScriptsBeforeCopy) {
        w_.selectScripts(ScriptSelection::AfterCopy);
        w_.executeSelectedScripts();
      }
    }
  } catch (const RunHalt&) {
    // A fault ends the restore at once, as every further step would fail the same way; a
    // stop request ends what is left of the late scripts.
  } catch (...) {
    failure = std::current_exception();
  }
  s.disconnectSource();
  w_.disconnectRecipient();
  CopyProgress(s.log()).end();
  forcedWrites_.restore();
  reportEnd();
  s.logCounters();
  if (failure) std::rethrow_exception(failure);
}

void FullRun::reportEnd() {
  RunServices& s = w_.services();
  const RunServices::HaltCause& cause = s.haltCause();
  if (cause.byUser) s.logError("Генерация остановлена пользователем.");
  if (!cause.fault.empty()) s.logError(cause.fault);
  if (guard_.active()) {
    guard_.end();
    return;
  }
  RestoreScript script = RestoreScript::pending(w_);
  if (script.empty()) return;
  std::string why;
  if (script.appendTo(s.fileSystem(), w_.restoreScriptPath, &why)) {
    s.logError("Невыполненные команды восстановления записаны в файл " + w_.restoreScriptPath);
  } else {
    s.logError("Не удалось записать команды восстановления в файл " + w_.restoreScriptPath + ": " +
               why);
  }
  s.refresh();
}

}  // namespace klonar::generation
