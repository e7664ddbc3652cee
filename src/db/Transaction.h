#pragma once

#include <cstdint>

namespace klonar::db {

class Connection;

// A read-committed, record-version, wait-on-locks transaction, read/write unless made
// read-only (then the server refuses every change made through it). Not started until
// start() or first use; the destructor rolls back what was not committed.
class Transaction {
 public:
  enum class Access { ReadWrite, ReadOnly };

  explicit Transaction(Connection& connection, Access access = Access::ReadWrite);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Starts the transaction (opening the connection when it is closed) unless it runs.
  void start();
  void commit();
  void rollback();
  // Commits and keeps the transaction context (and its cursors) open.
  void commitRetaining();
  void rollbackRetaining();
  bool isActive() const { return handle_ != 0; }

  Connection& connection() { return connection_; }
  std::uint32_t* handlePtr() { return &handle_; }
  // Rolls back without reporting failure (the connection is going away).
  void abandon();

 private:
  Connection& connection_;
  Access access_;
  std::uint32_t handle_ = 0;
};

}  // namespace klonar::db
