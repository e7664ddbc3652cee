#include "designer/ui/ErrorHooks.h"

#include "db/DataSet.h"
#include "framework/ui/TMDIChild.h"

namespace klonar::designer::ui {

ErrorHooks::ErrorHooks(db::DataSet& ds, framework::ui::TMDIChild& window) : ds_(ds) {
  auto report = [&window](db::DataSet& d, const Error& e) { window.reportError(e, &d); };
  ds.onPostError = report;
  ds.onEditError = report;
  ds.onDeleteError = report;
  ds.onReconcileError = report;
}

ErrorHooks::~ErrorHooks() {
  ds_.onPostError = nullptr;
  ds_.onEditError = nullptr;
  ds_.onDeleteError = nullptr;
  ds_.onReconcileError = nullptr;
}

}  // namespace klonar::designer::ui
