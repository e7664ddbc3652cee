#include "designer/ui/DBEdit.h"

#include "db/DataSet.h"
#include "framework/ui/QtText.h"

namespace klonar::designer::ui {

using framework::ui::qs;
using framework::ui::ss;

DBEdit::DBEdit(db::DataSet& ds, std::string field, QWidget* parent)
    : QLineEdit(parent), FieldObserver(ds, std::move(field)) {
  connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { write(ss(t)); });
  showField();
}

void DBEdit::showField() {
  if (writing()) return;
  db::Field* f = currentField();
  setEnabled(f != nullptr);
  if (f && f->size() > 0) setMaxLength(f->size());
  QString shown = f ? qs(f->asText()) : QString();
  if (shown != text()) setText(shown);
}

}  // namespace klonar::designer::ui
