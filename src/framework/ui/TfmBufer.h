#pragma once

#include "framework/ui/TMDIChild.h"

class QLabel;
class QPlainTextEdit;

namespace klonar::framework::ui {

// "Буфер обмена": what the clipboard holds now, text or picture, following every change;
// "Очистить" empties the clipboard.
class TfmBufer : public TMDIChild {
  Q_OBJECT

 public:
  explicit TfmBufer(QWidget* parent = nullptr);
  // Shows the clipboard's content again.
  void reread();
  QPlainTextEdit* meText() const { return text_; }

 private:
  QPlainTextEdit* text_ = nullptr;
  QLabel* picture_ = nullptr;
  QLabel* info_ = nullptr;
};

}  // namespace klonar::framework::ui
