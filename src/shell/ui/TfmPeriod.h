#pragma once

#include <QDialog>

#include "shell/WorkingPeriod.h"

class QCalendarWidget;
class QComboBox;
class QDateEdit;
class QSpinBox;

namespace klonar::shell::ui {

// "Выберите период": the two dates of the working period; a month sets [1st, last day] of
// that month of the chosen year, a quarter (I to IV) its three months, "Год" the whole
// year. The year starts at the year of the program's current date. OK keeps the dates;
// Cancel sets both ends to today (result() then gives [today, today]).
class TfmPeriod : public QDialog {
  Q_OBJECT

 public:
  TfmPeriod(WorkingPeriod period, DateTime currentDate, DateTime today, QWidget* parent = nullptr);
  WorkingPeriod result() const;

  void chooseMonth(int month);
  void chooseQuarter(int quarter);
  void chooseYear();
  QSpinBox* year() const { return year_; }
  QDateEdit* start() const { return start_; }
  QDateEdit* end() const { return end_; }

 private:
  void showPeriod(const WorkingPeriod& p);
  DateTime today_;
  QDateEdit* start_ = nullptr;
  QDateEdit* end_ = nullptr;
  QSpinBox* year_ = nullptr;
  QComboBox* month_ = nullptr;
};

// "Выберите дату": a calendar on the program's current date; "&Да" keeps the chosen date.
class TfmClock : public QDialog {
  Q_OBJECT

 public:
  TfmClock(DateTime current, QWidget* parent = nullptr);
  DateTime result() const;
  void setDate(DateTime d);

 private:
  QCalendarWidget* calendar_ = nullptr;
};

}  // namespace klonar::shell::ui
