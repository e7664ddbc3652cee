#pragma once

#include <QCheckBox>
#include <string>

#include "designer/ui/FieldObserver.h"

namespace klonar::designer::ui {

// A check box bound to a "Y"/"N" flag of a dataset's current row: ticked when the trimmed
// value is "Y". Ticking it (a click, the space bar, a screen reader's toggle) stores "Y" or
// "N" and posts the row at once (a refused post leaves the box showing the stored value).
// Disabled while the dataset has no row. The dataset must outlive the box.
class DBCheckBox : public QCheckBox, public FieldObserver {
  Q_OBJECT

 public:
  DBCheckBox(const QString& caption, db::DataSet& ds, std::string field, QWidget* parent = nullptr);

  void showField() override;

 private:
  bool showing_ = false;
};

}  // namespace klonar::designer::ui
