#include "generation/ReadAhead.h"

#include <utility>

namespace klonar::generation {
namespace {

constexpr size_t kBatchRows = 256;
// A batch ends at this many bytes, and no batch is begun while as many wait: rows of
// large blobs are not read further ahead than the one waiting.
constexpr size_t kBatchBytes = size_t{1} << 20;
constexpr size_t kMostWaiting = 2;
// What a value takes besides its bytes, roughly.
constexpr size_t kValueBytes = 64;

}  // namespace

ReadAhead::ReadAhead(std::function<bool(Row&)> read) : read_(std::move(read)) {
  thread_ = std::thread([this] { run(); });
}

ReadAhead::~ReadAhead() {
  finish();
}

void ReadAhead::finish() {
  {
    std::lock_guard l(m_);
    stopped_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ReadAhead::run() {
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
        for (const db::Value& v : row.values)
          b->bytes += kValueBytes + v.raw().size();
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

ReadAhead::Row* ReadAhead::next() {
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

}  // namespace klonar::generation
