#pragma once

#include "base/DateTime.h"

namespace klonar::shell {

// The working period the shell shows in its status bar: a pair of dates. At start-up it is
// [the 1st of the current month, today].
struct WorkingPeriod {
  DateTime start;
  DateTime end;

  // [1st of today's month, today].
  static WorkingPeriod startOf(DateTime today);
  // [1st, last day] of a month (1-12) of a year.
  static WorkingPeriod month(int year, int month);
  // Quarter 1-4: [1st of its first month, last day of its third month].
  static WorkingPeriod quarter(int year, int quarter);
  // [1 January, 31 December].
  static WorkingPeriod year(int year);
  // "dd.mm.yyyy-dd.mm.yyyy", the text of the status panel.
  std::string text() const;
};

}  // namespace klonar::shell
