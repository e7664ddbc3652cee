#pragma once

#include <QDialog>

class QLineEdit;

namespace klonar::framework::ui {

// "Калькулятор": a four-function calculator with percent, sign change and memory-free
// chaining (2 + 3 * 4 = gives 20, as pocket calculators do). Keys: digits, the decimal
// point (also ","), + - * /, Enter or "=", Backspace, Esc clears.
class TfmCalculator : public QDialog {
  Q_OBJECT

 public:
  explicit TfmCalculator(QWidget* parent = nullptr);

  // One key of the calculator: "0"-"9", ".", "+", "-", "*", "/", "=", "%", "±", "C", "←".
  void press(const QString& key);
  QString display() const;
  QLineEdit* edDisplay() const { return display_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void setValue(double v);
  double value() const;
  void calculate();

  QLineEdit* display_ = nullptr;
  double accumulator_ = 0;
  QString pending_;
  bool fresh_ = true;
  bool error_ = false;
};

}  // namespace klonar::framework::ui
