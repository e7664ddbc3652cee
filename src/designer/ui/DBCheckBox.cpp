#include "designer/ui/DBCheckBox.h"

#include "base/Text.h"
#include "db/DataSet.h"
#include "framework/ui/Guard.h"
#include "framework/ui/UiServices.h"

namespace klonar::designer::ui {

DBCheckBox::DBCheckBox(const QString& caption, db::DataSet& ds, std::string field, QWidget* parent)
    : QCheckBox(caption, parent), FieldObserver(ds, std::move(field)) {
  connect(this, &QCheckBox::clicked, this, [this](bool checked) {
    if (write(checked ? "Y" : "N"))
      framework::ui::guarded(framework::ui::uiPrompter(), [this] { ds_.post(); });
    showField();
  });
  showField();
}

void DBCheckBox::showField() {
  db::Field* f = currentField();
  setEnabled(f && ds_.canModify());
  setChecked(f && text::trim(f->asText()) == "Y");
}

}  // namespace klonar::designer::ui
