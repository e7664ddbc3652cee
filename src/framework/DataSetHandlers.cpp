#include "framework/DataSetHandlers.h"

#include "base/Error.h"
#include "db/DataSet.h"
#include "framework/ErrorCatalogue.h"

namespace klonar::framework {

void DataSetHandlers::myAfterPost(db::DataSet& ds) {
  db::applyAfterChange(ds);
  ds.refresh();
}

void DataSetHandlers::myAfterDelete(db::DataSet& ds) {
  db::applyAfterChange(ds);
}

void DataSetHandlers::bind(db::DataSet& ds, ErrorCatalogue& errorDB) {
  ds.afterPost = &DataSetHandlers::myAfterPost;
  ds.afterDelete = &DataSetHandlers::myAfterDelete;
  auto report = [&errorDB](db::DataSet&, const Error& e) {
    errorDB.report(e.kind(), e.message());
    errorDB.show();
  };
  ds.onPostError = report;
  ds.onEditError = report;
  ds.onDeleteError = report;
  ds.onReconcileError = report;
}

}  // namespace klonar::framework
