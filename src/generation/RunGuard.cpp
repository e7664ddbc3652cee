#include "generation/RunGuard.h"

#include <set>

#include "base/Error.h"
#include "base/Text.h"
#include "db/DataSet.h"
#include "db/Statement.h"
#include "generation/GenDB.h"
#include "generation/JournalRestore.h"
#include "generation/RestoreScript.h"
#include "generation/RunJournal.h"

namespace klonar::generation {

RunGuard::RunGuard(GenDB& window) : w_(window) {}

RunGuard::~RunGuard() {
  if (w_.journal == journal_.get()) w_.journal = nullptr;
}

void RunGuard::begin(const std::string& what) {
  RunServices& s = w_.services();
  // Through the embedded engine no other process opens the database while the run has it
  // open, and an attachment held besides the run's own would keep the engine from
  // switching the forced writes: only a database on a server gets the lock attachment.
  const std::string& database = s.cnRecipient.params().database;
  if (RunLock::onServer(database)) {
    lock_.take(s.cnRecipient.params(), &s.fileSystem(), what);
  } else {
    // A file that another process has open (another run) does not open here: that run's
    // journal is in use, and nothing may be changed.
    try {
      s.cnRecipient.ensureOpen();
    } catch (const Error& e) {
      throw Error(ErrorKind::Database, "Новая база данных " + database + " не открылась (" +
                                           RunServices::oneLine(e.message()) +
                                           "); запуск не начат");
    }
  }
  // Only the holder of the lock may read the journal: another run's is in use.
  journal_ = std::make_unique<RunJournal>(w_.journalFolder, w_.projectValue("ALIASNAME"));
  w_.journal = journal_.get();
  found_ = journal_->unfinished();
  if (found_) JournalRestore(s, *journal_).run();
}

void RunGuard::recordGenerators() {
  if (!journal_) return;
  // Only the generators the new database has: setting one it lacks fails every time, and
  // would keep the journal from ever being finished.
  std::set<std::string> existing;
  bool known = false;
  try {
    db::Statement st(w_.services().cnRecipient);
    st.prepare("select rdb$generator_name from rdb$generators", db::ParamStyle::Unscanned);
    st.execute();
    while (st.fetch())
      existing.insert(text::trim(st.value(0).text()));
    st.close();
    known = true;
  } catch (const Error&) {
  }
  db::DataSet& t = w_.catalogue();
  GenDB::QuietCatalogue quiet(w_);
  if (!t.isActive()) t.open();
  std::vector<JournalStep> steps;
  for (t.first(); !t.eof(); t.next()) {
    std::string gen = t["GENNAME"].asText(), key = t["PRIMARYINDFIELD"].asText();
    if (text::trim(gen).empty() || text::trim(key).empty()) continue;
    if (known && !existing.count(text::upper(text::trim(gen))) && !existing.count(text::trim(gen)))
      continue;
    steps.push_back(JournalStep::generator(gen, t["TABLENAME"].asText(), key));
  }
  journal_->record(steps);
}

void RunGuard::generatorsUpdated(bool ok) {
  if (journal_ && ok) journal_->undone(journal_->pendingOf(JournalStep::Kind::Generator));
}

void RunGuard::end() {
  if (journal_ && journal_->unfinished()) {
    RunServices& s = w_.services();
    RestoreScript script;
    script.database = journal_->database();
    script.statements = JournalRestore::statements(*journal_);
    std::string why;
    if (script.appendTo(s.fileSystem(), w_.restoreScriptPath, &why)) {
      s.logError("Невыполненные команды восстановления записаны в файл " + w_.restoreScriptPath);
    } else {
      s.logError("Не удалось записать команды восстановления в файл " + w_.restoreScriptPath +
                 ": " + why);
    }
    s.refresh();
  }
  if (w_.journal == journal_.get()) w_.journal = nullptr;
  journal_.reset();
  lock_.release();
}

}  // namespace klonar::generation
