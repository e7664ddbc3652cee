#pragma once

#include "framework/ui/TMDIChild.h"

class QPlainTextEdit;

namespace klonar::framework::ui {

// The text viewer "SQL-запрос": the statement of a grid's dataset, read-only, in a
// monospaced font. A document window of the frame, or an ordinary window when it is opened
// over a modal form.
class TfmSQLText : public TMDIChild {
  Q_OBJECT

 public:
  explicit TfmSQLText(QWidget* parent = nullptr);
  void setText(const QString& sql);
  QString text() const;
  QPlainTextEdit* meText() const { return meText_; }

 private:
  QPlainTextEdit* meText_ = nullptr;
};

}  // namespace klonar::framework::ui
