#pragma once

#include "designer/ui/SetupBrowser.h"

namespace klonar::db {
class Connection;
}

namespace klonar::designer::ui {

// "Типы файлов или каталогов": the catalogue of file and folder types. A new type gets
// the next number and is a file type ("Y"). The connection must outlive the window.
class TfmTypes_DirInst : public SetupBrowser {
  Q_OBJECT

 public:
  explicit TfmTypes_DirInst(db::Connection& metadata);
};

}  // namespace klonar::designer::ui
