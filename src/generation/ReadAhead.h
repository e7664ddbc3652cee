#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "db/Value.h"

namespace klonar::generation {

// A row of values read ahead, with what the reading found.
struct ReadAheadRow {
  std::vector<db::Value> values;
  std::optional<Error> refusal;  // why the row cannot be inserted as it stands
  long long number = 0;          // its number in its source

  // About what the row takes in memory.
  size_t bytes() const {
    size_t n = 0;
    for (const db::Value& v : values)
      n += 64 + v.raw().size();
    return n;
  }
};

// Rows read ahead by a thread of their own, so that the old database (or an update file)
// is read, and the rows read made ready, while the rows read before go to the new one. At
// most two batches of rows (a few hundred rows or about a megabyte each) wait at any time,
// and a row of more than a megabyte waits alone. Whatever `read` uses must not be used by
// anyone else until the object has ended. A Row has a `size_t bytes() const` telling about
// what it takes in memory.
template <typename R>
class ReadAheadOf {
 public:
  using Row = R;

  // read runs on the reader's thread: it fills the next row (taking its values, which the
  // row may hold from before) and returns false after the last one; what it throws ends
  // the reading, and is thrown by next() once every row before it was given.
  explicit ReadAheadOf(std::function<bool(Row&)> read) : read_(std::move(read)) {
    thread_ = std::thread([this] { run(); });
  }
  // Stops reading (after the row under way) and waits for the thread.
  ~ReadAheadOf() { finish(); }
  // The same before the object goes: nothing is read after it (next() must not be called
  // again).
  void stop() { finish(); }
  ReadAheadOf(const ReadAheadOf&) = delete;
  ReadAheadOf& operator=(const ReadAheadOf&) = delete;

  // The next row, which the caller may take from (swap its values out) until the next
  // call; null at the end.
  Row* next() {
    for (;;) {
      if (current_) {
        if (taken_ < current_->count) return &current_->rows[taken_++];
        if (current_->end) {
          finish();
          if (std::exception_ptr f = std::exchange(current_->failure, nullptr))
            std::rethrow_exception(f);
          return nullptr;
        }
        {
          std::lock_guard l(m_);
          free_.push_back(std::move(current_));
        }
        cv_.notify_all();
      }
      std::unique_lock l(m_);
      cv_.wait(l, [this] { return !full_.empty(); });
      current_ = std::move(full_.front());
      full_.pop_front();
      waitingBytes_ -= current_->bytes;
      taken_ = 0;
      l.unlock();
      cv_.notify_all();
    }
  }

 private:
  static constexpr size_t kBatchRows = 256;
  // A batch ends at this many bytes, and no batch is begun while as many wait: rows of
  // large blobs are not read further ahead than the one waiting.
  static constexpr size_t kBatchBytes = size_t{1} << 20;
  static constexpr size_t kMostWaiting = 2;

  struct Batch {
    std::vector<Row> rows;
    size_t count = 0;
    size_t bytes = 0;
    bool end = false;
    std::exception_ptr failure;
  };

  void run() {
    for (;;) {
      std::unique_ptr<Batch> b;
      {
        std::unique_lock l(m_);
        cv_.wait(l, [this] {
          return stopped_ || (full_.size() < kMostWaiting && waitingBytes_ < kBatchBytes);
        });
        if (stopped_) return;
        if (free_.empty()) {
          b = std::make_unique<Batch>();
        } else {
          b = std::move(free_.front());
          free_.pop_front();
        }
      }
      b->count = 0;
      b->bytes = 0;
      b->end = false;
      b->failure = nullptr;
      try {
        while (b->count < kBatchRows && b->bytes < kBatchBytes) {
          if (b->rows.size() <= b->count) b->rows.emplace_back();
          Row& row = b->rows[b->count];
          if (!read_(row)) {
            b->end = true;
            break;
          }
          ++b->count;
          b->bytes += row.bytes();
        }
      } catch (...) {
        b->failure = std::current_exception();
        b->end = true;
      }
      bool end = b->end;
      {
        std::lock_guard l(m_);
        waitingBytes_ += b->bytes;
        full_.push_back(std::move(b));
      }
      cv_.notify_all();
      if (end) return;
    }
  }

  void finish() {
    {
      std::lock_guard l(m_);
      stopped_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  std::function<bool(Row&)> read_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::unique_ptr<Batch>> full_, free_;
  size_t waitingBytes_ = 0;  // of the batches in full_
  bool stopped_ = false;
  std::unique_ptr<Batch> current_;  // the caller's
  size_t taken_ = 0;
  std::thread thread_;
};

// Rows of values, read ahead.
using ReadAhead = ReadAheadOf<ReadAheadRow>;

}  // namespace klonar::generation
