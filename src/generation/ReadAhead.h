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
#include <vector>

#include "base/Error.h"
#include "db/Value.h"

namespace klonar::generation {

// Rows read ahead by a thread of their own, so that the old database (or an update file)
// is read while the rows read before go to the new one. At most two batches of rows (a
// few hundred rows or about a megabyte each) wait at any time, and a row of more than a
// megabyte waits alone. Whatever `read` uses must not be used by anyone else until the
// object has ended.
class ReadAhead {
 public:
  struct Row {
    std::vector<db::Value> values;
    std::optional<Error> refusal;  // why the row cannot be inserted as it stands
    long long number = 0;          // its number in its source
  };

  // read runs on the reader's thread: it fills the next row (taking its values, which the
  // row may hold from before) and returns false after the last one; what it throws ends
  // the reading, and is thrown by next() once every row before it was given.
  explicit ReadAhead(std::function<bool(Row&)> read);
  // Stops reading (after the row under way) and waits for the thread.
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The next row, which the caller may take from (swap its values out) until the next
  // call; null at the end.
  Row* next();

 private:
  struct Batch {
    std::vector<Row> rows;
    size_t count = 0;
    size_t bytes = 0;
    bool end = false;
    std::exception_ptr failure;
  };
  void run();
  void finish();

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

}  // namespace klonar::generation
