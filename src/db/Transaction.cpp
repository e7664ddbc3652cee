#include "db/Transaction.h"

#include <ibase.h>

#include "db/Connection.h"
#include "db/DatabaseError.h"

namespace klonar::db {
namespace {

const char kTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                     isc_tpb_wait};
const char kReadOnlyTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                             isc_tpb_rec_version, isc_tpb_wait};

}  // namespace

Transaction::Transaction(Connection& connection, Access access)
    : connection_(connection), access_(access) {
  connection_.attach(this);
}

Transaction::~Transaction() {
  if (isActive()) {
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &handle_);
    handle_ = 0;
  }
  connection_.detach(this);
}

void Transaction::start() {
  if (isActive()) return;
  connection_.ensureOpen();
  ISC_STATUS_ARRAY status;
  isc_tr_handle h = 0;
  bool readOnly = access_ == Access::ReadOnly;
  if (isc_start_transaction(
          status, &h, 1, connection_.handlePtr(),
          static_cast<unsigned short>(readOnly ? sizeof kReadOnlyTpb : sizeof kTpb),
          readOnly ? kReadOnlyTpb : kTpb))
    throw DatabaseError::fromStatus(status);
  handle_ = h;
}

void Transaction::commit() {
  if (!isActive()) return;
  ISC_STATUS_ARRAY status;
  if (isc_commit_transaction(status, &handle_)) throw DatabaseError::fromStatus(status);
  handle_ = 0;
}

void Transaction::rollback() {
  if (!isActive()) return;
  ISC_STATUS_ARRAY status;
  if (isc_rollback_transaction(status, &handle_)) {
    handle_ = 0;
    throw DatabaseError::fromStatus(status);
  }
  handle_ = 0;
}

void Transaction::commitRetaining() {
  if (!isActive()) return;
  ISC_STATUS_ARRAY status;
  if (isc_commit_retaining(status, &handle_)) throw DatabaseError::fromStatus(status);
}

void Transaction::rollbackRetaining() {
  if (!isActive()) return;
  ISC_STATUS_ARRAY status;
  if (isc_rollback_retaining(status, &handle_)) throw DatabaseError::fromStatus(status);
}

void Transaction::abandon() {
  if (!isActive()) return;
  ISC_STATUS_ARRAY status;
  isc_rollback_transaction(status, &handle_);
  handle_ = 0;
}

}  // namespace klonar::db
