#pragma once

#include <QDialog>
#include <string_view>

#include "framework/Events.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace klonar::framework::ui {

// The progress form "Процесс": on top of other windows, centred, 112 pixels high; a bold,
// centred, wrapping prompt, one bar, the counter "n из m" under it and "Отмена" (also Esc).
// As framework::Events it lets the caller's loop process events and see the cancel flag.
// Closing frees the form.
class TfmGaugeForm : public QDialog, public framework::Events {
  Q_OBJECT

 public:
  explicit TfmGaugeForm(QWidget* parent = nullptr);

  // Bar maximum and prompt; the count starts at 0; shows the form without waiting.
  void start(int maximum, std::string_view prompt);
  // Bar progress and count = n; the counter is repainted at once.
  void setPosition(int n);
  void step() { setPosition(count_ + 1); }
  int count() const { return count_; }
  int maximum() const { return maximum_; }

  void processEvents() override;
  bool cancelled() const override { return cancelled_; }

  QLabel* lbPrompt() const { return lbPrompt_; }
  QProgressBar* gaProgress() const { return gaProgress_; }
  QLabel* lbCount() const { return lbCount_; }
  QPushButton* bbCancel() const { return bbCancel_; }

 protected:
  // Esc: the same as "Отмена" (the form stays open; the caller closes it).
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void refreshCounter();

  QLabel* lbPrompt_ = nullptr;
  QProgressBar* gaProgress_ = nullptr;
  QLabel* lbCount_ = nullptr;
  QPushButton* bbCancel_ = nullptr;
  int count_ = 0;
  int maximum_ = 0;
  bool cancelled_ = false;
};

}  // namespace klonar::framework::ui
