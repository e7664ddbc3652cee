#include "designer/ui/TfmTypes_DirInst.h"

#include "designer/ui/SetupTableGrid.h"

namespace klonar::designer::ui {

using C = SetupTableGrid;

TfmTypes_DirInst::TfmTypes_DirInst(db::Connection& metadata)
    : SetupBrowser(nullptr, "Типы файлов или каталогов", {560, 340}) {
  setWindowTitle("Типы файлов или каталогов");
  grid_->bind(metadata, SetupTable::TypeDirInst,
              {C::hidden("TYPEDIRINSTID", "ID"), C::shown("TYPENAME", "Название типа", 22),
               C::shown("EXT", "Расширения", 14), C::shown("ISFILE", "Файл или каталог", 15)},
              {});
  grid_->setCheckBox("ISFILE");
}

}  // namespace klonar::designer::ui
