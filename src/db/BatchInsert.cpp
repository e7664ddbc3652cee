#include "db/BatchInsert.h"

#include <utility>

#include "base/Error.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"

namespace klonar::db {
namespace {

// The bytes a parameter takes in the message: its data as described, a length word for
// text, the null indicator and the alignment of the next one.
size_t messageBytes(const ColumnInfo& c) {
  constexpr size_t kOverhead = 2 + 2 + 8;
  if (isStringType(c.type))
    return static_cast<size_t>(c.size) * (c.encoding == Encoding::Utf8 ? 4 : 1) + kOverhead;
  if (isBlobType(c.type)) return 8 + kOverhead;
  return static_cast<size_t>(c.size > 0 ? c.size : 8) + kOverhead;
}

// The refusal as the single INSERT of the row would have given it: without the line that
// places the error inside the block ("At block line: 3, col: 1").
std::shared_ptr<const Error> withoutBlockPlace(const std::shared_ptr<const Error>& e) {
  const auto* d = dynamic_cast<const DatabaseError*>(e.get());
  if (!d) return e;
  std::string message = d->message();
  size_t at = message.rfind("\nAt block line:");
  if (at == std::string::npos) return e;
  message.erase(at);
  return std::make_shared<DatabaseError>(message, d->sqlCode(), d->gdsCode(), d->fault());
}

std::string paramName(int row, size_t column) {
  return "P" + std::to_string(row) + "_" + std::to_string(column);
}

}  // namespace

BatchInsert::BatchInsert(Connection& connection, Transaction& transaction, std::string table,
                         std::vector<std::string> columns, const std::vector<ColumnInfo>& params,
                         int firstRows, size_t fullAfter)
    : connection_(connection),
      transaction_(transaction),
      table_(std::move(table)),
      columns_(std::move(columns)) {
  bool remote = connection.onServer();
  int most = remote ? kMaxRemoteRows : kMaxRows;
  // The widest row number gives the longest text of a row.
  capacity_ =
      rowsPerBlock(params, rowHeader(most - 1).size() + 2 + rowInsert(most - 1).size(), remote);
  first_ = firstRows > 0 ? firstRows : capacity_;
  fullAfter_ = firstRows > 0 ? fullAfter : 0;
}

BatchInsert::~BatchInsert() = default;

int BatchInsert::rowsPerBlock(const std::vector<ColumnInfo>& params, size_t rowText, bool remote) {
  size_t message = 0;
  for (const ColumnInfo& c : params)
    message += messageBytes(c);
  size_t rows = remote ? kMaxRemoteRows : kMaxRows;
  if (!remote && !params.empty()) rows = std::min(rows, kBlockParams / params.size());
  if (message > 0) rows = std::min(rows, kMaxMessage / message);
  if (rowText > 0) rows = std::min(rows, kMaxText / rowText);
  return rows < static_cast<size_t>(kMinRows) ? 1 : static_cast<int>(rows);
}

std::string BatchInsert::rowHeader(int row) const {
  std::string header;
  for (size_t c = 0; c < columns_.size(); ++c)
    header += (c ? ", " : "") + paramName(row, c) + " TYPE OF COLUMN " + table_ + "." +
              columns_[c] + " = ?";
  return header;
}

std::string BatchInsert::rowInsert(int row) const {
  if (columns_.empty()) return "INSERT INTO " + table_ + " DEFAULT VALUES;\n";
  std::string names, values;
  for (size_t c = 0; c < columns_.size(); ++c) {
    names += (c ? ", " : "") + columns_[c];
    values += (c ? ", :" : ":") + paramName(row, c);
  }
  return "INSERT INTO " + table_ + " (" + names + ") VALUES (" + values + ");\n";
}

std::string BatchInsert::blockText(int rows) const {
  std::string header, body;
  for (int r = 0; r < rows; ++r) {
    if (!columns_.empty()) header += (r ? ", " : "") + rowHeader(r);
    body += rowInsert(r);
  }
  return "EXECUTE BLOCK" + (header.empty() ? std::string() : " (" + header + ")") + " AS BEGIN\n" +
         body + "END";
}

Statement& BatchInsert::blockOf(int rows) {
  auto it = blocks_.find(rows);
  if (it != blocks_.end()) return *it->second;
  auto st = std::make_unique<Statement>(connection_, transaction_);
  st->prepare(blockText(rows), ParamStyle::Unscanned);
  return *blocks_.emplace(rows, std::move(st)).first->second;
}

std::vector<Value>& BatchInsert::add() {
  if (rows_.size() <= queued_) rows_.resize(queued_ + 1);
  std::vector<Value>& row = rows_[queued_++];
  row.resize(columns_.size());
  return row;
}

bool BatchInsert::full() {
  for (; measured_ < queued_; ++measured_)
    for (const Value& v : rows_[measured_])
      bytes_ += v.raw().size();
  return static_cast<int>(queued_) >= blockRows() || bytes_ >= kMaxQueuedBytes;
}

std::shared_ptr<const Error> BatchInsert::send(size_t first, int count) {
  Statement* st = nullptr;
  try {
    st = &blockOf(count);
  } catch (const Error& e) {
    // A table whose columns a block cannot declare (or a server without blocks): every
    // row goes on its own from now on.
    capacity_ = 1;
    return keepError(e);
  }
  // The statement reads the rows' values where they are: a refused block needs them again.
  size_t columns = columns_.size();
  lent_.resize(static_cast<size_t>(count) * columns);
  for (int r = 0; r < count; ++r)
    for (size_t c = 0; c < columns; ++c)
      lent_[r * columns + c] = &rows_[first + r][c];
  std::shared_ptr<const Error> refused;
  try {
    st->execute(lent_.data());
  } catch (const Error& e) {
    refused = keepError(e);
  }
  return refused;
}

void BatchInsert::flush(const std::function<void(size_t)>& stored,
                        const std::function<void(size_t, const std::vector<Value>&)>& single,
                        const std::function<bool(const Error&)>& halts) {
  struct Empty {
    BatchInsert& b;
    ~Empty() { b.queued_ = b.measured_ = b.bytes_ = 0; }
  } empty{*this};
  size_t i = 0;
  while (i < queued_) {
    size_t left = queued_ - i;
    size_t n = static_cast<size_t>(blockRows());
    if (left < n) {
      n = 1;
      while (n * 2 <= left)
        n *= 2;
    }
    std::shared_ptr<const Error> refused;
    if (n >= 2) {
      refused = send(i, static_cast<int>(n));
      sent_ += n;
      if (!refused) {
        for (size_t k = i; k < i + n; ++k)
          stored(k);
        i += n;
        continue;
      }
      if (halts && halts(*refused)) throw Halted{i, withoutBlockPlace(refused)};
    }
    if (n < 2) sent_ += n;
    for (size_t k = i; k < i + n; ++k)
      single(k, rows_[k]);
    i += n;
  }
}

}  // namespace klonar::db
