#pragma once

#include "framework/ui/TMDIChild.h"

class QCalendarWidget;
class QLabel;

namespace klonar::framework::ui {

// "Календарь": a month calendar (weeks from Monday) with today marked and the chosen date
// written out under it ("dd.mm.yyyy", the day of the week).
class TfmCalendar : public TMDIChild {
  Q_OBJECT

 public:
  explicit TfmCalendar(QWidget* parent = nullptr);
  QCalendarWidget* calendar() const { return calendar_; }
  QString chosenText() const;

 private:
  QCalendarWidget* calendar_ = nullptr;
  QLabel* chosen_ = nullptr;
};

}  // namespace klonar::framework::ui
