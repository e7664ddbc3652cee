#include "generation/ParallelCopy.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <variant>

#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "framework/Log.h"
#include "generation/CopyChannel.h"
#include "generation/CopyProgress.h"
#include "generation/LocalSource.h"
#include "generation/RecipientTable.h"
#include "generation/RunHalt.h"
#include "generation/RunServices.h"
#include "generation/TableCopier.h"

namespace klonar::generation {
namespace {

// How often the calling thread serves the interface (its events, the stop request and the
// label) while it waits for the copies. Every change a copy makes is signalled: no wait
// relies on this to see one.
constexpr auto kServeInterval = std::chrono::milliseconds(50);
// The most bytes of lines a copy keeps before the log has reached it; it waits then.
constexpr size_t kMaxBuffered = size_t{2} << 20;

// What a copy hands to the log, in order.
struct LineEntry {
  CopyLine line;
};
struct CommitEntry {
  bool counted = false;  // a failure to commit is counted
};
struct StoppedEntry {
  std::string table;
  long long n = 0;  // after that record
};
struct HaltEntry {
  std::shared_ptr<const Error> error;
  CopyChannel::Side side = CopyChannel::Side::Recipient;
};
struct FailureEntry {
  std::exception_ptr failure;
};
struct EndEntry {};
using Entry = std::variant<LineEntry, CommitEntry, StoppedEntry, HaltEntry, FailureEntry, EndEntry>;

size_t bytesOf(const LineEntry& e) {
  return e.line.head.size() + e.line.tail.size() + sizeof(Entry);
}

enum class Decision { None, Commit, Rollback };

// One copy of a table with one filter. All but `record` is guarded by the state's mutex.
struct Pass {
  std::string table, filter;
  std::int64_t rows = -1;  // expected
  bool alone = false;      // runs with no other copy beside it
  bool started = false, ended = false;
  int worker = -1;
  std::deque<Entry> entries;
  size_t buffered = 0;
  bool holds = false;  // its transaction waits in its worker for a decision
  Decision decision = Decision::None;
  bool settled = false;  // the decision carried out (or its transaction lost)
  std::shared_ptr<const Error> commitError;
  std::atomic<long long> record{0};
};

struct Worker {
  int id = 0;
  db::Connection source, recipient;
  std::unique_ptr<LocalSource> ownSource;
  SourceRows* rows = nullptr;  // where the worker's copies read
  // The tables of ended copies waiting for their turn; only the worker's thread uses them.
  std::vector<std::pair<size_t, std::unique_ptr<RecipientTable>>> pending;
  bool decided = false;  // a decision for one of its tables is to be carried out
  bool finished = false;
  std::thread thread;
};

bool sameTable(const std::string& a, const std::string& b) {
  return text::sameText(text::trim(a), text::trim(b));
}

}  // namespace

struct ParallelCopy::State {
  State(RunServices& services, std::vector<Row> catalogue, int workers, std::int64_t aloneFrom,
        CopyProgress* bars, Sources sources, const ColumnTraits* traits);

  // --- the calling thread --------------------------------------------------------------
  void run();
  void coordinate();
  // Waits for a change of the copies, serving the interface meanwhile: events, a stop
  // request and the label of the running copies.
  void idle();
  void updateLabel();
  void closeRows();
  // The head copy ended early (or never started): the run ends as a copy one at a time
  // would end there.
  [[noreturn]] void endEarly(const StoppedEntry* stopped);
  [[noreturn]] void haltOn(const Error& e, CopyChannel::Side side);
  // Asks every held table to be rolled back and waits until every worker has ended.
  void shutdown();
  void decide(Pass& p, Decision d);  // under the mutex
  // Every copy but the head has ended and rolled back (asks for the rollbacks still due).
  // Under the mutex.
  bool othersUndone();
  // Makes the copies stop (under the mutex; whoever calls it signals the calling thread
  // as it must).
  void stop();

  // --- the workers ---------------------------------------------------------------------
  void work(Worker& w);
  // The next copy, when it may start now (under the mutex).
  std::optional<size_t> take(Worker& w);
  void runPass(Worker& w, size_t index);
  // Carries out the decisions made for the worker's waiting tables.
  void settle(Worker& w);
  // The worker's recipient connection is lost: so are its waiting tables.
  void loseTables(Worker& w, const std::shared_ptr<const Error>& e);
  void push(size_t index, Entry entry);

  RunServices& s;
  std::vector<Row> rows;
  std::vector<size_t> rowEnd;  // per row: the index of the copy after its last one
  std::vector<std::unique_ptr<Pass>> passes;
  std::vector<std::unique_ptr<Worker>> workers;
  bool inRun;

  std::mutex m;
  std::condition_variable toMain, toWorkers;
  bool changed = false;  // something for the calling thread
  size_t next = 0;       // the next copy to start
  size_t head = 0;       // the copy the log has reached
  // No copy is to start, and those running are to end; set under the mutex (so that no
  // wait misses it), read by the copies without it.
  std::atomic<bool> stopping{false};
  std::shared_ptr<const Error> fault;  // the first fault of a copy
  CopyChannel::Side faultSide = CopyChannel::Side::Recipient;
  std::exception_ptr failure;  // a failure of a worker outside its copies

  // The calling thread's own.
  bool started = false;
  bool byUser = false;
  size_t rowsClosed = 0;
  std::string label;
  CopyProgress* bars;
  size_t barPass = SIZE_MAX;  // the copy the part bar follows
  const ColumnTraits* traits;
};

namespace {

// The channel of one copy run by a worker: lines are kept for the log, the transaction
// waits for its turn, and a stop or fault ends the copy (the log decides what it means).
class PassChannel : public CopyChannel {
 public:
  using State = ParallelCopy::State;
  PassChannel(State& state, Worker& worker, size_t index)
      : st_(state), w_(worker), index_(index), pass_(*state.passes[index]) {}

  void write(CopyLine line) override {
    LineEntry e{std::move(line)};
    size_t bytes = bytesOf(e);
    std::unique_lock l(st_.m);
    for (;;) {
      // Until the log has room for the lines, the worker carries out what was decided.
      st_.toWorkers.wait(l, [&] {
        return pass_.buffered <= kMaxBuffered || st_.head == index_ || st_.stopping || w_.decided;
      });
      if (!w_.decided || pass_.buffered <= kMaxBuffered || st_.head == index_ || st_.stopping)
        break;
      l.unlock();
      st_.settle(w_);
      l.lock();
    }
    pass_.buffered += bytes;
    pass_.entries.push_back(std::move(e));
    st_.changed = true;
    l.unlock();
    st_.toMain.notify_one();
  }
  void progress(long long n) override { pass_.record.store(n, std::memory_order_relaxed); }
  void processEvents() override {
    bool decided;
    {
      std::lock_guard l(st_.m);
      decided = w_.decided;
    }
    if (decided) st_.settle(w_);
  }
  bool stopRequested() const override { return st_.stopping; }
  bool haltsOn(const Error& e) const override {
    return st_.inRun && db::faultOf(e) != db::DatabaseError::Fault::None;
  }
  void commit(std::unique_ptr<RecipientTable> table, bool counted) override {
    w_.pending.emplace_back(index_, std::move(table));
    {
      std::lock_guard l(st_.m);
      pass_.holds = true;
    }
    st_.push(index_, CommitEntry{counted});
  }
  void stop(const std::string& table, long long n) override {
    st_.push(index_, StoppedEntry{table, n});
    throw RunHalt();
  }
  void halt(const Error& error, Side side) override {
    std::shared_ptr<const Error> kept = db::keepError(error);
    if (db::faultOf(error) != db::DatabaseError::Fault::FileCannotGrow) {
      if (side == Side::Source) {
        w_.rows->abandon();
      } else {
        w_.recipient.abandon();
        st_.loseTables(w_, kept);
      }
    }
    {
      std::lock_guard l(st_.m);
      if (!st_.fault) {
        st_.fault = kept;
        st_.faultSide = side;
      }
      st_.stop();
    }
    st_.push(index_, HaltEntry{kept, side});
    throw RunHalt();
  }

 private:
  State& st_;
  Worker& w_;
  size_t index_;
  Pass& pass_;
};

}  // namespace

ParallelCopy::State::State(RunServices& services, std::vector<Row> catalogue, int count,
                           std::int64_t aloneFrom, CopyProgress* progress, Sources sources,
                           const ColumnTraits* columnTraits)
    : s(services),
      rows(std::move(catalogue)),
      inRun(services.runPhase() != RunServices::RunPhase::Idle),
      bars(progress),
      traits(columnTraits) {
  for (const Row& r : rows) {
    for (size_t i = 0; i < r.filters.size(); ++i) {
      auto p = std::make_unique<Pass>();
      p->table = r.table;
      p->filter = r.filters[i];
      p->rows = i < r.sizes.size() ? r.sizes[i] : -1;
      std::int64_t bound = i < r.bounds.size() ? r.bounds[i] : -1;
      p->alone = aloneFrom > 0 && (bound < 0 || bound >= aloneFrom);
      passes.push_back(std::move(p));
    }
    rowEnd.push_back(passes.size());
  }
  int n = std::max(1, std::min<int>(count, static_cast<int>(passes.size())));
  for (int i = 0; i < n; ++i) {
    auto w = std::make_unique<Worker>();
    w->id = i;
    w->recipient.setFileSystem(&s.fileSystem());
    w->recipient.setParams(s.cnRecipient.params());
    if (sources) {
      w->rows = &sources(i);
    } else {
      w->source.setFileSystem(&s.fileSystem());
      w->source.setParams(s.cnSource.params());
      w->ownSource = std::make_unique<LocalSource>(w->source);
      w->rows = w->ownSource.get();
    }
    workers.push_back(std::move(w));
  }
}

void ParallelCopy::State::push(size_t index, Entry entry) {
  {
    std::lock_guard l(m);
    passes[index]->entries.push_back(std::move(entry));
    changed = true;
  }
  toMain.notify_one();
}

void ParallelCopy::State::stop() {
  stopping = true;
  toWorkers.notify_all();
}

void ParallelCopy::State::decide(Pass& p, Decision d) {
  p.decision = d;
  workers[static_cast<size_t>(p.worker)]->decided = true;
  toWorkers.notify_all();
}

// --- the workers -------------------------------------------------------------------------

std::optional<size_t> ParallelCopy::State::take(Worker& w) {
  if (stopping || next >= passes.size()) return std::nullopt;
  Pass& p = *passes[next];
  for (size_t j = 0; j < next; ++j) {
    const Pass& q = *passes[j];
    bool running = q.started && !q.ended;
    // Two copies into one table would wait for each other's rows; a big copy has the
    // machine to itself.
    if (sameTable(q.table, p.table) && !(q.ended && !q.holds)) return std::nullopt;
    if (running && (q.alone || p.alone)) return std::nullopt;
  }
  p.started = true;
  p.worker = w.id;
  changed = true;
  return next++;
}

void ParallelCopy::State::runPass(Worker& w, size_t index) {
  Pass& p = *passes[index];
  PassChannel channel(*this, w, index);
  try {
    TableCopier(channel, *w.rows, w.recipient, traits).Convert(p.table, p.filter);
  } catch (const RunHalt&) {
  } catch (...) {
    {
      std::lock_guard l(m);
      stop();
    }
    push(index, FailureEntry{std::current_exception()});
  }
  {
    std::lock_guard l(m);
    p.entries.push_back(EndEntry{});
    p.ended = true;
    changed = true;
  }
  toMain.notify_one();
  toWorkers.notify_all();
}

void ParallelCopy::State::settle(Worker& w) {
  std::vector<std::pair<size_t, Decision>> todo;
  {
    std::lock_guard l(m);
    w.decided = false;
    for (const auto& [index, table] : w.pending)
      if (passes[index]->decision != Decision::None)
        todo.emplace_back(index, passes[index]->decision);
  }
  for (const auto& [index, decision] : todo) {
    std::shared_ptr<const Error> error;
    for (auto it = w.pending.begin(); it != w.pending.end(); ++it) {
      if (it->first != index) continue;
      if (decision == Decision::Commit) {
        try {
          it->second->finish();
        } catch (const Error& e) {
          error = db::keepError(e);
        }
      }
      w.pending.erase(it);  // a table not committed rolls back as it goes
      break;
    }
    std::lock_guard l(m);
    Pass& p = *passes[index];
    p.commitError = error;
    p.settled = true;
    p.holds = false;
    changed = true;
  }
  if (todo.empty()) return;
  toMain.notify_one();
  toWorkers.notify_all();
}

void ParallelCopy::State::loseTables(Worker& w, const std::shared_ptr<const Error>& e) {
  std::vector<std::pair<size_t, std::unique_ptr<RecipientTable>>> lost;
  lost.swap(w.pending);
  {
    std::lock_guard l(m);
    for (const auto& [index, table] : lost) {
      Pass& p = *passes[index];
      p.commitError = e;
      p.settled = true;
      p.holds = false;
    }
    changed = true;
  }
  toMain.notify_one();
  toWorkers.notify_all();
}

void ParallelCopy::State::work(Worker& w) {
  try {
    std::unique_lock l(m);
    for (;;) {
      if (w.decided) {
        l.unlock();
        settle(w);
        l.lock();
        continue;
      }
      if (std::optional<size_t> index = take(w)) {
        l.unlock();
        toMain.notify_one();
        runPass(w, *index);
        l.lock();
        continue;
      }
      if ((stopping || next >= passes.size()) && w.pending.empty()) break;
      // Woken by every change that may let it go on: a decision, a copy ending, a stop.
      toWorkers.wait(l);
    }
  } catch (...) {
    std::lock_guard l(m);
    if (!failure) failure = std::current_exception();
    stop();
  }
  w.pending.clear();
  w.recipient.close();
  w.ownSource.reset();
  w.source.close();
  {
    std::lock_guard l(m);
    w.finished = true;
    changed = true;
  }
  toMain.notify_one();
}

// --- the calling thread ------------------------------------------------------------------

void ParallelCopy::State::run() {
  started = true;
  try {
    for (auto& w : workers) {
      Worker* worker = w.get();
      w->thread = std::thread([this, worker] { work(*worker); });
    }
    coordinate();
  } catch (...) {
    shutdown();
    throw;
  }
  shutdown();
}

void ParallelCopy::State::closeRows() {
  while (rowsClosed < rows.size() && head >= rowEnd[rowsClosed]) {
    s.plain("---");
    s.refresh();
    if (bars && !rows[rowsClosed].filters.empty()) bars->tableDone();
    ++rowsClosed;
  }
}

void ParallelCopy::State::coordinate() {
  for (;;) {
    closeRows();
    if (head == passes.size()) return;
    std::unique_lock l(m);
    Pass& p = *passes[head];
    // A worker that failed outside a copy may be the one the head waits for.
    if ((!p.started && stopping) || failure) {
      l.unlock();
      endEarly(nullptr);
    }
    if (p.entries.empty()) {
      l.unlock();
      idle();
      continue;
    }
    Entry& front = p.entries.front();
    if (std::holds_alternative<LineEntry>(front)) {
      std::vector<CopyLine> lines;
      while (!p.entries.empty() && std::holds_alternative<LineEntry>(p.entries.front())) {
        LineEntry& e = std::get<LineEntry>(p.entries.front());
        p.buffered -= std::min(p.buffered, bytesOf(e));
        lines.push_back(std::move(e.line));
        p.entries.pop_front();
      }
      l.unlock();
      toWorkers.notify_all();
      for (const CopyLine& line : lines)
        line.writeTo(s);
      s.refresh();
    } else if (auto* commit = std::get_if<CommitEntry>(&front)) {
      if (!p.settled) {
        // A run ending early keeps what the copy the log has reached stored, once the
        // copies after it, which a copy one at a time would not have made, are undone:
        // on a full disk they would leave its commit no room.
        if ((!stopping || othersUndone()) && p.decision == Decision::None)
          decide(p, Decision::Commit);
        l.unlock();
        idle();
        continue;
      }
      bool counted = commit->counted;
      std::shared_ptr<const Error> error = p.commitError;
      p.entries.pop_front();
      l.unlock();
      if (counted && error) s.countError(*error);
    } else if (auto* stopped = std::get_if<StoppedEntry>(&front)) {
      StoppedEntry copy = *stopped;
      l.unlock();
      endEarly(&copy);
    } else if (auto* halt = std::get_if<HaltEntry>(&front)) {
      HaltEntry copy = *halt;
      l.unlock();
      haltOn(*copy.error, copy.side);
    } else if (auto* failed = std::get_if<FailureEntry>(&front)) {
      std::exception_ptr f = failed->failure;
      l.unlock();
      std::rethrow_exception(f);
    } else {
      p.entries.pop_front();
      ++head;
      l.unlock();
      toWorkers.notify_all();
    }
  }
}

bool ParallelCopy::State::othersUndone() {
  bool undone = true;
  for (size_t j = 0; j < passes.size(); ++j) {
    Pass& q = *passes[j];
    if (j == head || !q.started) continue;
    if (!q.ended) undone = false;
    if (!q.holds) continue;
    undone = false;
    if (q.decision == Decision::None) decide(q, Decision::Rollback);
  }
  return undone;
}

void ParallelCopy::State::idle() {
  // The label first: a stop asked for on seeing it comes at the record it shows.
  updateLabel();
  s.processEvents();
  if (!byUser && s.stopRequested()) {
    byUser = true;
    std::lock_guard l(m);
    stop();
  }
  std::unique_lock l(m);
  toMain.wait_for(l, kServeInterval, [this] { return changed; });
  changed = false;
}

void ParallelCopy::State::updateLabel() {
  std::string text;
  size_t first = SIZE_MAX;
  long long firstRecord = 0;
  {
    std::lock_guard l(m);
    for (size_t i = 0; i < passes.size(); ++i) {
      const Pass* p = passes[i].get();
      if (!p->started || p->ended) continue;
      long long n = p->record.load(std::memory_order_relaxed);
      if (n == 0) continue;
      if (first == SIZE_MAX) {
        first = i;
        firstRecord = n;
      }
      text += (text.empty() ? "" : "; ") + std::string("Копирование таблицы ") + p->table +
              " запись " + std::to_string(n);
    }
  }
  if (bars && first != SIZE_MAX) {
    if (first != barPass) {
      barPass = first;
      bars->table(passes[first]->table, passes[first]->rows);
    }
    bars->record(firstRecord);
  }
  if (text.empty() || text == label) return;
  label = text;
  s.log().setLabel(label);
}

void ParallelCopy::State::haltOn(const Error& e, CopyChannel::Side side) {
  s.halt(e, side == CopyChannel::Side::Source ? s.cnSource : s.cnRecipient);
}

void ParallelCopy::State::endEarly(const StoppedEntry* stopped) {
  std::shared_ptr<const Error> firstFault;
  CopyChannel::Side side = CopyChannel::Side::Recipient;
  std::exception_ptr workerFailure;
  {
    std::lock_guard l(m);
    firstFault = fault;
    side = faultSide;
    workerFailure = failure;
  }
  if (firstFault) haltOn(*firstFault, side);
  if (workerFailure) std::rethrow_exception(workerFailure);
  if (stopped) {
    s.plain(TableCopier::stoppedLine(stopped->table, stopped->n));
    s.refresh();
  }
  s.stopByUser();
}

void ParallelCopy::State::shutdown() {
  if (!started) return;
  for (;;) {
    bool done = true;
    {
      std::unique_lock l(m);
      stop();
      // Whatever waits for its turn now never gets it.
      for (const auto& p : passes)
        if (p->holds && p->decision == Decision::None) decide(*p, Decision::Rollback);
      auto allFinished = [this] {
        for (const auto& w : workers)
          if (w->thread.joinable() && !w->finished) return false;
        return true;
      };
      toMain.wait_for(l, kServeInterval, [&] { return changed || allFinished(); });
      changed = false;
      done = allFinished();
    }
    if (done) break;
    s.processEvents();
  }
  for (auto& w : workers)
    if (w->thread.joinable()) w->thread.join();
  started = false;
}

ParallelCopy::ParallelCopy(RunServices& services, std::vector<Row> rows, int workers,
                           std::int64_t aloneFrom, CopyProgress* bars, Sources sources,
                           const ColumnTraits* traits)
    : state_(std::make_unique<State>(services, std::move(rows), workers, aloneFrom, bars,
                                     std::move(sources), traits)) {}

ParallelCopy::~ParallelCopy() {
  if (!state_) return;
  try {
    state_->shutdown();
  } catch (...) {
  }
}

void ParallelCopy::run() {
  state_->run();
}

}  // namespace klonar::generation
