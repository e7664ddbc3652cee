#include "generation/LocalSource.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace klonar::generation {

LocalSource::LocalSource(db::Connection& connection) : connection_(connection) {}

LocalSource::~LocalSource() {
  statement_.reset();
  transaction_.reset();
}

bool LocalSource::open(const std::string& sql) {
  close();
  transaction_ = std::make_unique<db::Transaction>(connection_, db::Transaction::Access::ReadOnly);
  statement_ = std::make_unique<db::Statement>(connection_, *transaction_);
  statement_->prepare(sql, db::ParamStyle::Unscanned);
  statement_->execute();
  pending_ = statement_->fetch();
  return pending_;
}

const std::vector<db::ColumnInfo>& LocalSource::columns() const {
  static const std::vector<db::ColumnInfo> kNone;
  return statement_ ? statement_->columns() : kNone;
}

bool LocalSource::next(std::vector<db::Value>& into) {
  if (!statement_) return false;
  if (!pending_ && !statement_->fetch()) return false;
  pending_ = false;
  statement_->takeRow(into);
  return true;
}

void LocalSource::close() {
  pending_ = false;
  statement_.reset();
  transaction_.reset();
}

void LocalSource::abandon() {
  connection_.abandon();
  pending_ = false;
  statement_.reset();
  transaction_.reset();
}

db::Encoding LocalSource::encoding() const {
  return connection_.encoding();
}

}  // namespace klonar::generation
