#include "designer/ui/LookupList.h"

#include "db/DataSet.h"
#include "designer/SetupQuery.h"

namespace klonar::designer::ui {

LookupList::LookupList(db::Connection& metadata, SetupTable catalogue, std::string nameField)
    : catalogue_(catalogue),
      rows_(std::make_unique<db::DataSet>(metadata)),
      keyField_(SetupQuery::catalogueKey(catalogue)),
      nameField_(std::move(nameField)) {
  rows_->setCommandText(SetupQuery::catalogue(catalogue));
  rows_->setReadOnly(true);
}

LookupList::~LookupList() = default;

void LookupList::reopen() {
  rows_->close();
  rows_->open();
}

int LookupList::count() const {
  return rows_->isActive() ? rows_->recordCount() : 0;
}

std::string LookupList::name(int entry) const {
  return rows_->valueAt(entry, rows_->field(nameField_).index()).text();
}

const db::Value& LookupList::key(int entry) const {
  return rows_->valueAt(entry, rows_->field(keyField_).index());
}

int LookupList::find(const db::Value& value) const {
  if (value.isNull()) return -1;
  for (int i = 0; i < count(); ++i)
    if (!key(i).isNull() && key(i).toInt() == value.toInt()) return i;
  return -1;
}

void LookupList::pick(int entry) {
  if (entry >= 0 && entry < count()) rows_->setRecNo(entry + 1);
}

int LookupList::current() const {
  return count() > 0 ? rows_->currentRow() : -1;
}

}  // namespace klonar::designer::ui
