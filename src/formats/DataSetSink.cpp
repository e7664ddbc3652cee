#include "formats/DataSetSink.h"

#include <utility>

#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace klonar::formats {

struct DataSetSink::Hooks {
  std::function<void(db::DataSet&)> afterPost, beforeDelete, afterDelete;
  std::function<void(db::DataSet&, const Error&)> onPostError, onDeleteError, onReconcileError;
};

DataSetSink::DataSetSink(db::DataSet& ds) : ds_(ds), hooks_(std::make_unique<Hooks>()) {
  ds_.checkBrowseMode();
  if (ds_.hasPendingChanges())
    throw Error(ErrorKind::Database, "В таблице есть несохранённые изменения");
  for (int f = 0; f < ds_.fieldCount(); ++f)
    columns_.push_back(ds_.field(f).info());
  hooks_->afterPost = std::exchange(ds_.afterPost, nullptr);
  hooks_->beforeDelete = std::exchange(ds_.beforeDelete, nullptr);
  hooks_->afterDelete = std::exchange(ds_.afterDelete, nullptr);
  hooks_->onPostError = std::exchange(ds_.onPostError, nullptr);
  hooks_->onDeleteError = std::exchange(ds_.onDeleteError, nullptr);
  hooks_->onReconcileError = std::exchange(ds_.onReconcileError, nullptr);
  if (!ds_.connection()) return;
  std::string table = ds_.updateTable();
  for (int f = 0; f < ds_.fieldCount(); ++f) {
    const db::ColumnInfo& c = ds_.field(f).info();
    if (!c.relation.empty() && !text::sameText(c.relation, table)) continue;
    tableFields_.push_back(f);
    tableColumns_.push_back(c.origin.empty() ? c.name : c.origin);
  }
  transaction_ = std::make_unique<db::Transaction>(*ds_.connection());
  transaction_->start();
}

DataSetSink::~DataSetSink() {
  if (transaction_ && transaction_->isActive()) transaction_->abandon();
  ds_.afterPost = hooks_->afterPost;
  ds_.beforeDelete = hooks_->beforeDelete;
  ds_.afterDelete = hooks_->afterDelete;
  ds_.onPostError = hooks_->onPostError;
  ds_.onDeleteError = hooks_->onDeleteError;
  ds_.onReconcileError = hooks_->onReconcileError;
}

void DataSetSink::insert(const std::vector<std::optional<db::Value>>& row) {
  ds_.append();
  std::vector<bool> assigned(static_cast<size_t>(ds_.fieldCount()));
  try {
    for (size_t c = 0; c < row.size() && c < assigned.size(); ++c) {
      if (!row[c]) continue;
      ds_.field(static_cast<int>(c)).setValue(*row[c]);
      assigned[c] = true;
    }
    ds_.post();
  } catch (...) {
    ds_.cancel();
    throw;
  }
  if (!transaction_) return;
  // The columns given by the file or by the dataset's own rules; the others keep their
  // defaults.
  std::vector<std::string> names, marks;
  std::vector<db::Value> values;
  for (size_t i = 0; i < tableFields_.size(); ++i) {
    const db::Field& f = ds_.field(tableFields_[i]);
    if (!assigned[static_cast<size_t>(tableFields_[i])] && f.isNull()) continue;
    names.push_back(tableColumns_[i]);
    marks.push_back("?");
    values.push_back(f.value());
  }
  std::string table = ds_.updateTable();
  try {
    db::Statement st(*ds_.connection(), *transaction_);
    st.prepare(names.empty() ? "insert into " + table + " default values"
                             : "insert into " + table + " (" + text::join(names, ", ") +
                                   ") values (" + text::join(marks, ", ") + ")",
               db::ParamStyle::Unscanned);
    for (size_t i = 0; i < values.size(); ++i)
      st.setParam(static_cast<int>(i), values[i]);
    st.execute();
  } catch (...) {
    ds_.remove();  // the row just posted, still only in the dataset
    throw;
  }
}

void DataSetSink::commit() {
  if (transaction_) transaction_->commit();
  ds_.mergeChangeLog();
  if (transaction_) ds_.refresh();
}

void DataSetSink::rollback() {
  if (transaction_ && transaction_->isActive()) transaction_->rollback();
  ds_.cancelUpdates();
}

}  // namespace klonar::formats
