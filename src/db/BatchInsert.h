#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Error.h"
#include "db/FieldType.h"
#include "db/Value.h"

namespace klonar::db {

class Connection;
class Statement;
class Transaction;

// Rows of one table and one column list inserted many at a time: each block of rows is one
// EXECUTE BLOCK statement whose parameters are the rows' values, declared with the types of
// the table's own columns (TYPE OF COLUMN), so that every value reaches the column exactly
// as the single-row INSERT of the same columns would pass it. A block is one statement:
// when the server refuses it, the server undoes the whole block (the statement's own
// savepoint) and its rows go back to the caller, to be inserted one by one.
//
// Rows are queued and sent by flush(): whole blocks of blockRows() rows, the rest in blocks
// of falling powers of two, so that at most a handful of statements is prepared per column
// list. The connection and transaction must outlive the object; text is sent as it stands
// (no parameter scan).
//
// A block costs the engine in proportion to its parameters: through the embedded engine a
// block takes about kBlockParams of them (measured: 16-row blocks of six columns were
// slower than 32 to 50 rows, 100 rows slower again), and rows too wide for kMinRows of
// them go one by one, which is then faster than any block. Through a server every block
// is a round trip: there it takes as many rows as the message allows.
class BatchInsert {
 public:
  // The most rows a block takes through the embedded engine, and through a server.
  static constexpr int kMaxRows = 50;
  static constexpr int kMaxRemoteRows = 400;
  // The parameters a block of the embedded engine takes at most.
  static constexpr size_t kBlockParams = 256;
  // Fewer rows than this make no block: single INSERTs are faster.
  static constexpr int kMinRows = 3;
  // What one statement may hold: its text and its message of parameters (both limited to
  // 64 KB by the client interface), with a margin.
  static constexpr size_t kMaxText = 60000;
  static constexpr size_t kMaxMessage = 60000;

  // `columns` are named as the INSERT lists them; `params` describes each one's value as the
  // single-row INSERT of those columns takes it (its size bounds the message). The first
  // blocks take at most firstRows rows (all of capacity() when 0), until fullAfter rows
  // have been sent: a table of a few rows never prepares the statement of a whole block.
  BatchInsert(Connection& connection, Transaction& transaction, std::string table,
              std::vector<std::string> columns, const std::vector<ColumnInfo>& params,
              int firstRows = 0, size_t fullAfter = 0);
  ~BatchInsert();
  BatchInsert(const BatchInsert&) = delete;
  BatchInsert& operator=(const BatchInsert&) = delete;

  // The rows of a whole block (see the class comment); 1 when rows go one by one (too
  // wide, or blocks cannot be prepared).
  int capacity() const { return capacity_; }
  // The rows of the blocks sent now: fewer than capacity() at first (see the constructor).
  int blockRows() const { return sent_ >= fullAfter_ ? capacity_ : std::min(first_, capacity_); }
  // How many rows a block takes (at least 1), for rows of those parameters whose part of the
  // statement text is at most rowText bytes long, through a server (remote) or the
  // embedded engine.
  static int rowsPerBlock(const std::vector<ColumnInfo>& params, size_t rowText,
                          bool remote = false);

  // The most bytes of values the queue holds before it is to be sent (rows of large blobs
  // are not kept by the block).
  static constexpr size_t kMaxQueuedBytes = size_t{4} << 20;

  // The slot of the next queued row, one value per column, to be filled by the caller.
  std::vector<Value>& add();
  size_t size() const { return queued_; }
  // The queue holds a whole block, or as many bytes as it keeps: flush it.
  bool full();

  // Sends the queued rows in order and empties the queue. For each row, in queue order:
  // stored(i) when its block was stored, or single(i, values) when the server refused its
  // block, for the caller to insert the row alone. A refusal that `halts` names (a lost
  // connection, a file that cannot grow: every further insert would fail the same way, or
  // worse, seem to succeed) is not sent again: flush throws it, together with the index of
  // the block's first row. A callback may throw; the rows not reported yet are then dropped.
  void flush(const std::function<void(size_t)>& stored,
             const std::function<void(size_t, const std::vector<Value>&)>& single,
             const std::function<bool(const Error&)>& halts = {});

  // What flush throws for a refusal that halts.
  struct Halted {
    size_t row;  // the first row of the refused block
    std::shared_ptr<const Error> error;
  };

 private:
  Statement& blockOf(int rows);
  std::string rowHeader(int row) const;
  std::string rowInsert(int row) const;
  std::string blockText(int rows) const;
  // Sends rows [first, first + count) as one block; the server's refusal, if any.
  std::shared_ptr<const Error> send(size_t first, int count);

  Connection& connection_;
  Transaction& transaction_;
  std::string table_;
  std::vector<std::string> columns_;
  int capacity_ = 1;
  int first_ = 1;
  size_t fullAfter_ = 0;
  size_t sent_ = 0;  // rows sent so far
  std::vector<std::vector<Value>> rows_;
  std::vector<const Value*> lent_;  // the values of a block, in parameter order
  size_t queued_ = 0;
  size_t measured_ = 0;  // rows whose bytes are counted
  size_t bytes_ = 0;
  std::map<int, std::unique_ptr<Statement>> blocks_;
};

}  // namespace klonar::db
