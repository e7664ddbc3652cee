#include "designer/ui/FieldObserver.h"

#include "db/DataSet.h"
#include "framework/ui/Guard.h"
#include "framework/ui/UiServices.h"

namespace klonar::designer::ui {

FieldObserver::FieldObserver(db::DataSet& ds, std::string field)
    : ds_(ds), field_(std::move(field)) {
  ds_.addObserver(this);
}

FieldObserver::~FieldObserver() {
  ds_.removeObserver(this);
}

db::Field* FieldObserver::currentField() const {
  if (!ds_.isActive() || ds_.isEmpty()) return nullptr;
  return ds_.findField(field_);
}

bool FieldObserver::write(std::string_view text) {
  writing_ = true;
  bool ok = framework::ui::guarded(framework::ui::uiPrompter(), [&] {
    if (ds_.state() == db::DataSet::State::Browse) ds_.edit();
    ds_.field(field_).setText(text);
  });
  writing_ = false;
  if (!ok) showField();
  return ok;
}

}  // namespace klonar::designer::ui
