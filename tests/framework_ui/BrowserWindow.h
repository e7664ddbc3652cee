#pragma once

#include <string>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "framework/ui/TfmChildEhBrows.h"

// A grid window over a query of a small database, open once made. Its class name "Browser"
// names its stored grid state ("Browser.deBrows").
class Browser : public klonar::framework::ui::TfmChildEhBrows {
  Q_OBJECT

 public:
  Browser(klonar::db::Connection& cn, std::string sql) {
    iqBrows().setConnection(&cn);
    iqBrows().setCommandText(sql);
  }
  void OpenData() override {
    TfmChildEhBrows::OpenData();
    openGrid();
  }
};
