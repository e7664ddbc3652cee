#include "generation/JournalRestore.h"

#include <algorithm>
#include <set>

#include "base/Error.h"
#include "base/Text.h"
#include "db/ForcedWrites.h"
#include "db/Statement.h"
#include "generation/RunJournal.h"
#include "generation/RunServices.h"
#include "generation/TriggersAndIndexes.h"

namespace klonar::generation {
namespace {

using Kind = JournalStep::Kind;

// The trimmed names a system-table query gives in its first column.
std::set<std::string> names(db::Connection& c, const std::string& sql) {
  std::set<std::string> out;
  db::Statement st(c);
  st.prepare(sql, db::ParamStyle::Unscanned);
  st.execute();
  while (st.fetch())
    out.insert(text::trim(st.value(0).text()));
  st.close();
  return out;
}

// The constraints in their order, the foreign keys after the keys they may refer to.
std::vector<JournalStep> keysFirst(std::vector<JournalStep> steps) {
  std::stable_partition(steps.begin(), steps.end(),
                        [](const JournalStep& s) { return s.type != "FOREIGN KEY"; });
  return steps;
}

std::string generatorStatement(const std::string& name, long long value) {
  return "SET GENERATOR " + name + " TO " + std::to_string(value);
}

}  // namespace

bool JournalRestore::run() {
  s_.plain("Найден незавершённый журнал запуска " + journal_.path() +
           ": новая база данных восстанавливается по нему");
  s_.refresh();
  constraints();
  switches(true);
  switches(false);
  generators();
  forcedWrites();
  bool done = !journal_.unfinished();
  if (done) {
    s_.plain("Восстановление по журналу завершено.");
  } else {
    s_.logError("Восстановление по журналу не завершено: журнал " + journal_.path() + " сохранён.");
  }
  s_.refresh();
  return done;
}

bool JournalRestore::execute(const std::string& sql, bool countAsError) {
  try {
    db::Statement st(s_.cnRecipient);
    st.prepare(sql, db::ParamStyle::Unscanned);
    st.execute();
    st.close();
    s_.processEvents();
    return true;
  } catch (const Error& e) {
    if (countAsError) {
      s_.countError(e);
    } else {
      s_.countScriptError(e);
    }
    return false;
  }
}

void JournalRestore::constraints() {
  std::vector<JournalStep> steps = journal_.pendingOf(Kind::Constraint);
  if (steps.empty()) return;
  std::set<std::string> existing =
      names(s_.cnRecipient, "select rdb$constraint_name from rdb$relation_constraints");
  steps = keysFirst(std::move(steps));
  for (const JournalStep& step : steps) {
    if (existing.count(step.name)) {
      s_.plain("Ограничение " + step.name + " уже есть");
    } else {
      s_.plain("Восстановление ограничения по журналу: " + step.statement);
      if (!execute(step.statement, true)) continue;
    }
    journal_.undone(step);
  }
}

void JournalRestore::switches(bool triggers) {
  std::vector<JournalStep> steps = journal_.pendingOf(triggers ? Kind::Trigger : Kind::Index);
  if (steps.empty()) return;
  std::set<std::string> inactive =
      names(s_.cnRecipient, triggers ? "select rdb$trigger_name from rdb$triggers where "
                                       "rdb$trigger_inactive = 1"
                                     : "select rdb$index_name from rdb$indices where "
                                       "rdb$index_inactive = 1");
  using TI = TriggersAndIndexes;
  std::vector<JournalStep> done;
  for (const JournalStep& step : steps) {
    if (inactive.count(step.name)) {
      std::string sql =
          TI::statement(triggers ? TI::Kind::Trigger : TI::Kind::Index, step.name, true);
      s_.plain(std::string(triggers ? "Включение триггера" : "Включение индекса") +
               " по журналу: " + sql);
      if (!execute(sql, false)) continue;
    }
    done.push_back(step);
  }
  journal_.undone(done);
}

void JournalRestore::generators() {
  std::vector<JournalStep> steps = journal_.pendingOf(Kind::Generator);
  if (steps.empty()) return;
  std::set<std::string> existing =
      names(s_.cnRecipient, "select rdb$generator_name from rdb$generators");
  for (const JournalStep& step : steps) {
    if (existing.count(text::upper(step.name)) || existing.count(step.name)) {
      long long max = 0;
      try {
        db::Statement st(s_.cnRecipient);
        st.prepare("select max(" + step.column + ") from " + step.table, db::ParamStyle::Unscanned);
        st.execute();
        if (st.fetch() && !st.value(0).isNull()) max = st.value(0).toInt();
        st.close();
      } catch (const Error& e) {
        s_.countScriptError(e);
        continue;
      }
      std::string sql = generatorStatement(step.name, max);
      s_.plain("Установка генератора по журналу: " + sql);
      if (!execute(sql, false)) continue;
    }
    journal_.undone(step);
  }
}

void JournalRestore::forcedWrites() {
  std::vector<JournalStep> steps = journal_.pendingOf(Kind::ForcedWrites);
  if (steps.empty()) return;
  const JournalStep& step = steps.front();
  s_.plain("Включение синхронной записи (Forced Writes) по журналу: " + step.name);
  try {
    if (!db::ForcedWrites::read(s_.cnRecipient))
      db::ForcedWrites::set(s_.cnRecipient.params(), true, &s_.fileSystem());
  } catch (const Error& e) {
    s_.logError("Не удалось включить синхронную запись (Forced Writes) новой базы данных " +
                step.name + " (" + RunServices::oneLine(e.message()) +
                "); включите её командой gfix -write sync " + step.name);
    s_.refresh();
    return;
  }
  journal_.undone(step);
}

std::vector<std::string> JournalRestore::statements(const RunJournal& journal) {
  std::vector<std::string> out;
  for (const JournalStep& s : keysFirst(journal.pendingOf(Kind::Constraint)))
    out.push_back(s.statement);
  using TI = TriggersAndIndexes;
  for (const JournalStep& s : journal.pendingOf(Kind::Trigger))
    out.push_back(TI::statement(TI::Kind::Trigger, s.name, true));
  for (const JournalStep& s : journal.pendingOf(Kind::Index))
    out.push_back(TI::statement(TI::Kind::Index, s.name, true));
  // isql takes no variable in SET GENERATOR: the step moves the generator by the difference.
  for (const JournalStep& s : journal.pendingOf(Kind::Generator))
    out.push_back("select gen_id(" + s.name + ", coalesce((select max(" + s.column + ") from " +
                  s.table + "), 0) - gen_id(" + s.name + ", 0)) from rdb$database;");
  for (const JournalStep& s : journal.pendingOf(Kind::ForcedWrites))
    out.push_back("-- затем включите синхронную запись: gfix -write sync " + s.name);
  return out;
}

}  // namespace klonar::generation
