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

#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "framework/Log.h"
#include "generation/CopyChannel.h"
#include "generation/CopyProgress.h"
#include "generation/RecipientTable.h"
#include "generation/RunHalt.h"
#include "generation/RunServices.h"
#include "generation/TableCopier.h"

namespace klonar::generation {
namespace {

// How long a thread waits at most before it looks again (a safety net: changes are
// signalled).
constexpr auto kTick = std::chrono::milliseconds(20);
// The most bytes of lines a copy keeps before the log has reached it; it waits then.
constexpr size_t kMaxBuffered = size_t{2} << 20;

// What a copy hands to the log, in order.
struct Entry {
  enum class Kind { Line, Commit, Stopped, Halt, Failure, End };
  Kind kind = Kind::Line;
  CopyLine line;
  bool counted = false;                // Commit: a failure to commit is counted
  std::string table;                   // Stopped
  long long n = 0;                     // Stopped: after that record
  std::shared_ptr<const Error> error;  // Halt
  CopyChannel::Side side = CopyChannel::Side::Recipient;
  std::exception_ptr failure;  // Failure
};

enum class Decision { None, Commit, Rollback };

// One copy of a table with one filter. All but `record` is guarded by the state's mutex.
struct Pass {
  std::string table, filter;
  bool started = false, ended = false;
  int worker = -1;
  std::deque<Entry> entries;
  size_t buffered = 0;
  bool holds = false;  // its transaction waits in its worker for a decision
  Decision decision = Decision::None;
  bool settled = false;  // the decision carried out (or its transaction lost)
  std::shared_ptr<const Error> commitError;
  std::atomic<long long> record{0};
  std::atomic<long long> rows{-1};  // what the copy reads, counted by its worker
};

struct Worker {
  int id = 0;
  db::Connection source, recipient;
  // The tables of ended copies waiting for their turn; only the worker's thread uses them.
  std::vector<std::pair<size_t, std::unique_ptr<RecipientTable>>> pending;
  std::atomic<bool> decided{false};
  std::atomic<bool> finished{false};
  std::thread thread;
};

bool sameTable(const std::string& a, const std::string& b) {
  return text::sameText(text::trim(a), text::trim(b));
}

}  // namespace

struct ParallelCopy::State {
  State(RunServices& services, std::vector<Row> catalogue, int jobs, CopyProgress* bars);

  // --- the calling thread --------------------------------------------------------------
  void run();
  void coordinate();
  // Waits a little for the copies, processing events, noticing a stop request and
  // showing the running copies.
  void idle();
  void updateLabel();
  void closeRows();
  // The head copy ended early (or never started): the run ends as a copy one at a time
  // would end there.
  [[noreturn]] void endEarly(const Entry* stopped);
  [[noreturn]] void haltOn(const Error& e, CopyChannel::Side side);
  void shutdown();
  // Every copy but the head has ended and rolled back (asks for the rollbacks still due).
  // Under the mutex.
  bool othersUndone();

  // --- the workers ---------------------------------------------------------------------
  void work(Worker& w);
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
  std::atomic<bool> stopping{false};
  std::shared_ptr<const Error> fault;  // the first fault of a copy
  CopyChannel::Side faultSide = CopyChannel::Side::Recipient;
  std::exception_ptr failure;  // a failure of a worker outside its copies

  // The calling thread's own.
  bool byUser = false;
  size_t rowsClosed = 0;
  std::string label;
  CopyProgress* bars;
  size_t barPass = SIZE_MAX;  // the copy the part bar follows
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
    Entry e;
    e.line = std::move(line);
    std::unique_lock l(st_.m);
    while (pass_.buffered > kMaxBuffered && st_.head != index_ && !st_.stopping) {
      if (w_.decided) {
        l.unlock();
        st_.settle(w_);
        l.lock();
        continue;
      }
      st_.toWorkers.wait_for(l, kTick);
    }
    pass_.buffered += e.line.head.size() + e.line.tail.size() + sizeof(Entry);
    pass_.entries.push_back(std::move(e));
    st_.changed = true;
    l.unlock();
    st_.toMain.notify_one();
  }
  void progress(long long n) override { pass_.record.store(n, std::memory_order_relaxed); }
  void processEvents() override {
    if (w_.decided) st_.settle(w_);
  }
  bool stopRequested() const override { return st_.stopping; }
  bool haltsOn(const Error& e) const override {
    return st_.inRun && db::faultOf(e) != db::DatabaseError::Fault::None;
  }
  void commit(std::unique_ptr<RecipientTable> table, bool counted) override {
    w_.pending.emplace_back(index_, std::move(table));
    Entry e;
    e.kind = Entry::Kind::Commit;
    e.counted = counted;
    {
      std::lock_guard l(st_.m);
      pass_.holds = true;
    }
    st_.push(index_, std::move(e));
  }
  void stop(const std::string& table, long long n) override {
    Entry e;
    e.kind = Entry::Kind::Stopped;
    e.table = table;
    e.n = n;
    st_.push(index_, std::move(e));
    throw RunHalt();
  }
  void halt(const Error& error, Side side) override {
    std::shared_ptr<const Error> kept = db::keepError(error);
    if (db::faultOf(error) != db::DatabaseError::Fault::FileCannotGrow) {
      db::Connection& lost = side == Side::Source ? w_.source : w_.recipient;
      lost.abandon();
      if (side == Side::Recipient) st_.loseTables(w_, kept);
    }
    Entry e;
    e.kind = Entry::Kind::Halt;
    e.error = kept;
    e.side = side;
    {
      std::lock_guard l(st_.m);
      if (!st_.fault) {
        st_.fault = kept;
        st_.faultSide = side;
      }
      st_.stopping = true;
    }
    st_.push(index_, std::move(e));
    st_.toWorkers.notify_all();
    throw RunHalt();
  }

 private:
  State& st_;
  Worker& w_;
  size_t index_;
  Pass& pass_;
};

}  // namespace

ParallelCopy::State::State(RunServices& services, std::vector<Row> catalogue, int jobs,
                           CopyProgress* progress)
    : s(services),
      rows(std::move(catalogue)),
      inRun(services.runPhase() != RunServices::RunPhase::Idle),
      bars(progress) {
  for (const Row& r : rows) {
    for (const std::string& f : r.filters) {
      auto p = std::make_unique<Pass>();
      p->table = r.table;
      p->filter = f;
      passes.push_back(std::move(p));
    }
    rowEnd.push_back(passes.size());
  }
  int count = std::max(1, std::min<int>(jobs, static_cast<int>(passes.size())));
  for (int i = 0; i < count; ++i) {
    auto w = std::make_unique<Worker>();
    w->id = i;
    w->source.setFileSystem(&s.fileSystem());
    w->recipient.setFileSystem(&s.fileSystem());
    w->source.setParams(s.cnSource.params());
    w->recipient.setParams(s.cnRecipient.params());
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

// --- the workers -------------------------------------------------------------------------

std::optional<size_t> ParallelCopy::State::take(Worker& w) {
  if (stopping || next >= passes.size()) return std::nullopt;
  Pass& p = *passes[next];
  // Two copies into one table would wait for each other's rows.
  for (size_t j = 0; j < next; ++j) {
    const Pass& q = *passes[j];
    if (sameTable(q.table, p.table) && !(q.ended && !q.holds)) return std::nullopt;
  }
  p.started = true;
  p.worker = w.id;
  return next++;
}

void ParallelCopy::State::runPass(Worker& w, size_t index) {
  Pass& p = *passes[index];
  PassChannel channel(*this, w, index);
  try {
    if (bars) p.rows = CopyProgress::sourceRows(w.source, p.table, p.filter);
    TableCopier(channel, w.source, w.recipient).Convert(p.table, p.filter);
  } catch (const RunHalt&) {
  } catch (...) {
    Entry e;
    e.kind = Entry::Kind::Failure;
    e.failure = std::current_exception();
    stopping = true;
    push(index, std::move(e));
  }
  Entry end;
  end.kind = Entry::Kind::End;
  {
    std::lock_guard l(m);
    p.entries.push_back(std::move(end));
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
  std::lock_guard l(m);
  for (const auto& [index, table] : lost) {
    Pass& p = *passes[index];
    p.commitError = e;
    p.settled = true;
    p.holds = false;
  }
  changed = true;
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
        runPass(w, *index);
        l.lock();
        continue;
      }
      if ((stopping || next >= passes.size()) && w.pending.empty()) break;
      toWorkers.wait_for(l, kTick);
    }
  } catch (...) {
    std::lock_guard l(m);
    if (!failure) failure = std::current_exception();
    stopping = true;
  }
  w.pending.clear();
  w.source.close();
  w.recipient.close();
  {
    std::lock_guard l(m);
    w.finished = true;
    changed = true;
  }
  toMain.notify_one();
}

// --- the calling thread ------------------------------------------------------------------

void ParallelCopy::State::run() {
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
    switch (front.kind) {
      case Entry::Kind::Line: {
        std::vector<CopyLine> lines;
        while (!p.entries.empty() && p.entries.front().kind == Entry::Kind::Line) {
          CopyLine& line = p.entries.front().line;
          p.buffered -= std::min(p.buffered, line.head.size() + line.tail.size() + sizeof(Entry));
          lines.push_back(std::move(line));
          p.entries.pop_front();
        }
        l.unlock();
        toWorkers.notify_all();
        for (const CopyLine& line : lines)
          line.writeTo(s);
        s.refresh();
        break;
      }
      case Entry::Kind::Commit: {
        if (!p.settled) {
          // A run ending early keeps what the copy the log has reached stored, once the
          // copies after it, which a copy one at a time would not have made, are undone:
          // on a full disk they would leave its commit no room.
          if (stopping && !othersUndone()) {
            l.unlock();
            idle();
            break;
          }
          if (p.decision == Decision::None) {
            p.decision = Decision::Commit;
            workers[static_cast<size_t>(p.worker)]->decided = true;
            l.unlock();
            toWorkers.notify_all();
          } else {
            l.unlock();
          }
          idle();
          break;
        }
        bool counted = front.counted;
        std::shared_ptr<const Error> error = p.commitError;
        p.entries.pop_front();
        l.unlock();
        if (counted && error) s.countError(*error);
        break;
      }
      case Entry::Kind::Stopped: {
        Entry stopped = std::move(front);
        l.unlock();
        endEarly(&stopped);
      }
      case Entry::Kind::Halt: {
        std::shared_ptr<const Error> error = front.error;
        CopyChannel::Side side = front.side;
        l.unlock();
        haltOn(*error, side);
      }
      case Entry::Kind::Failure: {
        std::exception_ptr f = front.failure;
        l.unlock();
        std::rethrow_exception(f);
      }
      case Entry::Kind::End:
        p.entries.pop_front();
        ++head;
        l.unlock();
        toWorkers.notify_all();
        break;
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
    if (q.decision == Decision::None) {
      q.decision = Decision::Rollback;
      workers[static_cast<size_t>(q.worker)]->decided = true;
      toWorkers.notify_all();
    }
  }
  return undone;
}

void ParallelCopy::State::idle() {
  s.processEvents();
  if (!byUser && s.stopRequested()) {
    byUser = true;
    stopping = true;
    toWorkers.notify_all();
  }
  updateLabel();
  std::unique_lock l(m);
  toMain.wait_for(l, kTick, [this] { return changed; });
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
      bars->table(passes[first]->table, passes[first]->rows.load());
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

void ParallelCopy::State::endEarly(const Entry* stopped) {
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
  auto done = [this] {
    for (const auto& w : workers)
      if (w->thread.joinable() && !w->finished) return false;
    return true;
  };
  for (;;) {
    {
      std::unique_lock l(m);
      stopping = true;
      // Whatever waits for its turn now never gets it.
      for (const auto& p : passes) {
        if (!p->holds || p->decision != Decision::None) continue;
        p->decision = Decision::Rollback;
        workers[static_cast<size_t>(p->worker)]->decided = true;
      }
      toWorkers.notify_all();
      if (done()) break;
      toMain.wait_for(l, kTick, [this] { return changed; });
      changed = false;
    }
    s.processEvents();
  }
  for (auto& w : workers)
    if (w->thread.joinable()) w->thread.join();
}

ParallelCopy::ParallelCopy(RunServices& services, std::vector<Row> rows, int jobs,
                           CopyProgress* bars)
    : state_(std::make_unique<State>(services, std::move(rows), jobs, bars)) {}

ParallelCopy::~ParallelCopy() {
  if (!state_) return;
  for (auto& w : state_->workers)
    if (w->thread.joinable()) {
      state_->stopping = true;
      w->thread.join();
    }
}

void ParallelCopy::run() {
  state_->run();
}

}  // namespace klonar::generation
