#include "designer/ui/DBMemo.h"

#include "db/DataSet.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtText.h"
#include "framework/ui/UiServices.h"

namespace klonar::designer::ui {

using framework::ui::qs;
using framework::ui::ss;

DBMemo::DBMemo(db::DataSet& ds, std::string field, QWidget* parent)
    : QPlainTextEdit(parent), FieldObserver(ds, std::move(field)) {
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!showing_ && !isReadOnly()) write(ss(toPlainText()));
  });
  showField();
}

void DBMemo::showField() {
  if (writing()) return;
  db::Field* f = currentField();
  setReadOnly(!f || !ds_.canModify());
  QString shown = f ? qs(f->asText()) : QString();
  if (shown == toPlainText()) return;
  showing_ = true;
  setPlainText(shown);
  showing_ = false;
}

void DBMemo::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  // A dialog or a menu over the editor is not leaving it.
  if (!isActiveWindow()) return;
  db::DataSet::State s = ds_.isActive() ? ds_.state() : db::DataSet::State::Inactive;
  if (s == db::DataSet::State::Edit || s == db::DataSet::State::Insert)
    framework::ui::guarded(framework::ui::uiPrompter(), [&] { ds_.post(); });
}

}  // namespace klonar::designer::ui
