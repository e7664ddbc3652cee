#include "designer/ui/DBCheckBox.h"

#include "base/Text.h"
#include "db/DataSet.h"
#include "framework/ui/Guard.h"
#include "framework/ui/UiServices.h"

namespace klonar::designer::ui {

DBCheckBox::DBCheckBox(const QString& caption, db::DataSet& ds, std::string field, QWidget* parent)
    : QCheckBox(caption, parent), FieldObserver(ds, std::move(field)) {
  // Toggled, not clicked: a screen reader's toggle action ticks the box without a click.
  connect(this, &QCheckBox::toggled, this, [this](bool checked) {
    if (showing_) return;
    if (write(checked ? "Y" : "N"))
      framework::ui::guarded(framework::ui::uiPrompter(), [this] { ds_.post(); });
    showField();
  });
  showField();
}

void DBCheckBox::showField() {
  db::Field* f = currentField();
  setEnabled(f && ds_.canModify());
  showing_ = true;
  setChecked(f && text::trim(f->asText()) == "Y");
  showing_ = false;
}

}  // namespace klonar::designer::ui
