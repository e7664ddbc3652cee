#include "framework/ui/TfmCalculator.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace klonar::framework::ui {

TfmCalculator::TfmCalculator(QWidget* parent) : QDialog(parent) {
  setObjectName("fmCalculator");
  setWindowTitle("Калькулятор");
  display_ = new QLineEdit("0", this);
  display_->setReadOnly(true);
  display_->setAlignment(Qt::AlignRight);
  QFont f = display_->font();
  f.setPointSizeF(f.pointSizeF() * 1.5);
  display_->setFont(f);
  auto* grid = new QGridLayout(this);
  grid->addWidget(display_, 0, 0, 1, 4);
  const char* keys[5][4] = {{"C", "←", "%", "/"},
                            {"7", "8", "9", "*"},
                            {"4", "5", "6", "-"},
                            {"1", "2", "3", "+"},
                            {"±", "0", ".", "="}};
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 4; ++c) {
      QString key = QString::fromUtf8(keys[r][c]);
      auto* b = new QPushButton(key, this);
      b->setAutoDefault(false);
      b->setFocusPolicy(Qt::NoFocus);
      connect(b, &QPushButton::clicked, this, [this, key] { press(key); });
      grid->addWidget(b, r + 1, c);
    }
  }
}

QString TfmCalculator::display() const {
  return display_->text();
}

double TfmCalculator::value() const {
  return display_->text().toDouble();
}

void TfmCalculator::setValue(double v) {
  if (!std::isfinite(v)) {
    display_->setText("Ошибка");
    error_ = true;
    return;
  }
  display_->setText(QString::number(v, 'g', 15));
}

void TfmCalculator::calculate() {
  double v = value();
  if (pending_ == "+")
    accumulator_ += v;
  else if (pending_ == "-")
    accumulator_ -= v;
  else if (pending_ == "*")
    accumulator_ *= v;
  else if (pending_ == "/")
    accumulator_ = v == 0 ? NAN : accumulator_ / v;
  else
    accumulator_ = v;
  setValue(accumulator_);
}

void TfmCalculator::press(const QString& key) {
  if (error_ && key != "C") return;
  if (key.size() == 1 && key[0].isDigit()) {
    if (fresh_ || display_->text() == "0") display_->clear();
    display_->setText(display_->text() + key);
    fresh_ = false;
  } else if (key == "." || key == ",") {
    if (fresh_) {
      display_->setText("0");
      fresh_ = false;
    }
    if (!display_->text().contains('.')) display_->setText(display_->text() + ".");
  } else if (key == "+" || key == "-" || key == "*" || key == "/") {
    if (!fresh_ || pending_.isEmpty()) calculate();
    pending_ = key;
    fresh_ = true;
  } else if (key == "=") {
    calculate();
    pending_.clear();
    fresh_ = true;
  } else if (key == "%") {
    setValue(accumulator_ * value() / 100);
    fresh_ = false;
  } else if (key == QString::fromUtf8("±")) {
    setValue(-value());
  } else if (key == QString::fromUtf8("←")) {
    if (fresh_) return;
    QString t = display_->text();
    t.chop(1);
    display_->setText(t.isEmpty() || t == "-" ? "0" : t);
  } else if (key == "C") {
    accumulator_ = 0;
    pending_.clear();
    fresh_ = true;
    error_ = false;
    display_->setText("0");
  }
}

void TfmCalculator::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      press("=");
      return;
    case Qt::Key_Backspace:
      press(QString::fromUtf8("←"));
      return;
    case Qt::Key_Escape:
      if (display_->text() == "0") break;
      press("C");
      return;
    default: {
      QString t = event->text();
      if (t.size() == 1 && QString("0123456789.,+-*/=%").contains(t)) {
        press(t);
        return;
      }
    }
  }
  QDialog::keyPressEvent(event);
}

}  // namespace klonar::framework::ui
