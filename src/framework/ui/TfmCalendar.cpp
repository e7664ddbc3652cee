#include "framework/ui/TfmCalendar.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace klonar::framework::ui {

TfmCalendar::TfmCalendar(QWidget* parent) : TMDIChild(parent) {
  setWindowTitle("Календарь");
  calendar_ = new QCalendarWidget(this);
  calendar_->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
  calendar_->setFirstDayOfWeek(Qt::Monday);
  calendar_->setGridVisible(true);
  chosen_ = new QLabel(this);
  chosen_->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(calendar_);
  layout->addWidget(chosen_);
  auto show = [this] { chosen_->setText(chosenText()); };
  connect(calendar_, &QCalendarWidget::selectionChanged, this, show);
  show();
  resize(sizeHint());
}

QString TfmCalendar::chosenText() const {
  QDate d = calendar_->selectedDate();
  return d.toString("dd.MM.yyyy") + ", " + QLocale(QLocale::Russian).dayName(d.dayOfWeek());
}

}  // namespace klonar::framework::ui
