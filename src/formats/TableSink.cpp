#include "formats/TableSink.h"

#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace klonar::formats {

TableSink::TableSink(db::Connection& connection, const std::string& table)
    : connection_(connection), table_(text::upper(text::trim(table))) {
  transaction_ = std::make_unique<db::Transaction>(connection_);
  transaction_->start();
  // Computed columns take no values.
  std::vector<std::string> computed;
  {
    db::Statement q(connection_, *transaction_);
    q.prepare(
        "select trim(rf.rdb$field_name) from rdb$relation_fields rf join rdb$fields f on "
        "f.rdb$field_name = rf.rdb$field_source where rf.rdb$relation_name = :T and "
        "f.rdb$computed_blr is not null");
    q.setParam("T", db::Value::text(table_));
    q.execute();
    while (q.fetch())
      computed.push_back(q.value(0).text());
  }
  db::Statement describe(connection_, *transaction_);
  describe.prepare("select * from " + table_, db::ParamStyle::Unscanned);
  for (const db::ColumnInfo& c : describe.columns()) {
    bool isComputed = false;
    for (const std::string& n : computed)
      isComputed = isComputed || text::sameText(n, c.name);
    if (!isComputed) columns_.push_back(c);
  }
}

TableSink::~TableSink() {
  if (transaction_ && transaction_->isActive()) transaction_->abandon();
}

void TableSink::insert(const std::vector<std::optional<db::Value>>& row) {
  std::vector<bool> filled(columns_.size());
  for (size_t c = 0; c < columns_.size() && c < row.size(); ++c)
    filled[c] = row[c].has_value();
  if (!insert_ || filled != filled_) {
    std::vector<std::string> names, marks;
    for (size_t c = 0; c < columns_.size(); ++c)
      if (filled[c]) {
        names.push_back(columns_[c].origin.empty() ? columns_[c].name : columns_[c].origin);
        marks.push_back("?");
      }
    insert_ = std::make_unique<db::Statement>(connection_, *transaction_);
    insert_->prepare(names.empty() ? "insert into " + table_ + " default values"
                                   : "insert into " + table_ + " (" + text::join(names, ", ") +
                                         ") values (" + text::join(marks, ", ") + ")",
                     db::ParamStyle::Unscanned);
    filled_ = filled;
  }
  int p = 0;
  for (size_t c = 0; c < columns_.size(); ++c)
    if (filled[c]) insert_->setParam(p++, *row[c]);
  insert_->execute();
}

void TableSink::commit() {
  insert_.reset();
  transaction_->commit();
}

void TableSink::rollback() {
  insert_.reset();
  if (transaction_->isActive()) transaction_->rollback();
}

}  // namespace klonar::formats
