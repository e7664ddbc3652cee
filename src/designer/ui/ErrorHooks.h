#pragma once

namespace klonar::db {
class DataSet;
}
namespace klonar::framework::ui {
class TMDIChild;
}

namespace klonar::designer::ui {

// Reports the errors of a shared dataset (the project list, the general information of
// SetupProjects) through a window's error catalogue while that window is open: post, edit,
// delete and reconcile errors are reported as for the window's own datasets, and the
// hooks are cleared again when the object goes. Both must outlive the object.
class ErrorHooks {
 public:
  ErrorHooks(db::DataSet& ds, framework::ui::TMDIChild& window);
  ~ErrorHooks();
  ErrorHooks(const ErrorHooks&) = delete;
  ErrorHooks& operator=(const ErrorHooks&) = delete;

 private:
  db::DataSet& ds_;
};

}  // namespace klonar::designer::ui
