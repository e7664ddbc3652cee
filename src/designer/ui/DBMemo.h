#pragma once

#include <QPlainTextEdit>
#include <string>

#include "designer/ui/FieldObserver.h"

namespace klonar::designer::ui {

// A multi-line editor bound to a text field of a dataset's current row: it shows the text
// and puts what the user writes into the field (edit state first); leaving the editor
// posts the row. Read-only while the dataset has no row. The dataset must outlive it.
class DBMemo : public QPlainTextEdit, public FieldObserver {
  Q_OBJECT

 public:
  DBMemo(db::DataSet& ds, std::string field, QWidget* parent = nullptr);

  void showField() override;

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool showing_ = false;
};

}  // namespace klonar::designer::ui
