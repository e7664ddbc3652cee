#include "generation/ReadAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "base/Error.h"
#include "db/Value.h"

namespace klonar {
namespace {

using generation::ReadAhead;

// What the reading thread saw: how often it was called.
struct Counting {
  std::atomic<long long> reads{0};
};

// Reads `rows` rows of one integer (0, 1, ...), then ends, or fails with `failure` after
// them when it is not empty.
std::function<bool(ReadAhead::Row&)> source(Counting& c, long long rows, std::string failure = {}) {
  return [&c, rows, failure](ReadAhead::Row& r) {
    long long n = c.reads++;
    if (n == rows) {
      if (!failure.empty()) throw Error("Чтение", failure);
      return false;
    }
    r.values.assign(1, db::Value::integer(n));
    r.number = n + 1;
    return true;
  };
}

// Takes every row up to the end (or what next() throws), swapping the values out as the
// copy does.
std::vector<long long> drain(ReadAhead& reader) {
  std::vector<long long> got;
  while (ReadAhead::Row* r = reader.next()) {
    std::vector<db::Value> taken;
    taken.swap(r->values);
    EXPECT_EQ(taken.size(), 1u);
    EXPECT_EQ(r->number, static_cast<long long>(got.size()) + 1);
    got.push_back(taken.at(0).toInt());
  }
  return got;
}

// Row counts around the batches the reader fills (none, one row, a batch boundary and
// several batches whose rows are reused): every row comes once, in order, then the end
// for good.
TEST(ReadAhead, GivesEveryRowInOrderThenTheEnd) {
  for (long long rows : {0LL, 1LL, 255LL, 256LL, 257LL, 2000LL}) {
    SCOPED_TRACE(rows);
    Counting c;
    ReadAhead reader(source(c, rows));
    std::vector<long long> got = drain(reader);
    ASSERT_EQ(got.size(), static_cast<size_t>(rows));
    for (long long i = 0; i < rows; ++i)
      ASSERT_EQ(got[static_cast<size_t>(i)], i);
    EXPECT_EQ(c.reads.load(), rows + 1);  // nothing is read after the end
  }
}

// A failed read comes to the caller as it was thrown, once every row read before it was
// given, and nothing is read after it.
TEST(ReadAhead, PassesAFailedReadOnAfterTheRowsBeforeIt) {
  for (long long rows : {0LL, 3LL, 700LL}) {
    SCOPED_TRACE(rows);
    Counting c;
    ReadAhead reader(source(c, rows, "файл повреждён"));
    std::vector<long long> got;
    try {
      while (ReadAhead::Row* r = reader.next())
        got.push_back(r->values.at(0).toInt());
      ADD_FAILURE() << "the failure was not passed on";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), "Чтение");
      EXPECT_EQ(e.message(), "файл повреждён");
    }
    EXPECT_EQ(got.size(), static_cast<size_t>(rows));
    EXPECT_EQ(c.reads.load(), rows + 1);
  }
}

// A reader that is left mid-way (a stop, a fault on the inserting side) ends with the
// object even when its source never ends, and has read at most a few batches ahead.
TEST(ReadAhead, EndsMidWayWithoutReadingFarAhead) {
  Counting c;
  long long stopped = 0;
  {
    ReadAhead reader(source(c, -1));
    for (int i = 0; i < 3; ++i)
      ASSERT_NE(reader.next(), nullptr);
    reader.stop();
    stopped = c.reads.load();
  }
  // After stop() the thread has ended: the destructor reads nothing more.
  EXPECT_EQ(c.reads.load(), stopped);
  // The batch being taken, two waiting and the one under way at most.
  EXPECT_LE(stopped, 4 * 256);
}

}  // namespace
}  // namespace klonar
