#pragma once

#include <QLineEdit>
#include <string>

#include "designer/ui/FieldObserver.h"

namespace klonar::designer::ui {

// A line edit bound to a field of a dataset's current row: it shows the field's text (at
// most the field's size) and puts what the user types into the field, putting the dataset
// into edit state first. Empty and disabled while the dataset has no row. The dataset must
// outlive the edit.
class DBEdit : public QLineEdit, public FieldObserver {
  Q_OBJECT

 public:
  DBEdit(db::DataSet& ds, std::string field, QWidget* parent = nullptr);

  void showField() override;
};

}  // namespace klonar::designer::ui
