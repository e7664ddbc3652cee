#pragma once

namespace klonar::db {
class DataSet;
}

namespace klonar::framework {

class ErrorCatalogue;

// What every document window binds to the datasets that edit rows: after a post the
// changes go to the server at once and the dataset is read again (MyAfterPost); after a
// delete they go to the server (MyAfterDelete); a failing post, edit or delete, and a
// change the server rejects, are reported through the error catalogue (report, then show)
// and the operation is abandoned without a message of its own.
class DataSetHandlers {
 public:
  static void myAfterPost(db::DataSet& ds);
  static void myAfterDelete(db::DataSet& ds);
  // Sets the dataset's after-post, after-delete and error hooks as above. The catalogue
  // component must outlive the dataset's use of the hooks.
  static void bind(db::DataSet& ds, ErrorCatalogue& errorDB);
};

}  // namespace klonar::framework
