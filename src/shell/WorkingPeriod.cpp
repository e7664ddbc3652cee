#include "shell/WorkingPeriod.h"

#include <string>

namespace klonar::shell {

WorkingPeriod WorkingPeriod::startOf(DateTime today) {
  // The start is built as the text "01." + month + "." + year and read back as a date.
  std::string first = "01." + std::to_string(today.month()) + "." + std::to_string(today.year());
  auto start = DateTime::parse(first);
  return {start ? *start : today.datePart(), today.datePart()};
}

WorkingPeriod WorkingPeriod::month(int year, int month) {
  return {DateTime::fromCivil(year, month, 1),
          DateTime::fromCivil(year, month, DateTime::daysInMonth(year, month))};
}

WorkingPeriod WorkingPeriod::quarter(int year, int quarter) {
  int first = 3 * (quarter - 1) + 1;
  return {DateTime::fromCivil(year, first, 1),
          DateTime::fromCivil(year, first + 2, DateTime::daysInMonth(year, first + 2))};
}

WorkingPeriod WorkingPeriod::year(int year) {
  return {DateTime::fromCivil(year, 1, 1), DateTime::fromCivil(year, 12, 31)};
}

std::string WorkingPeriod::text() const {
  return start.dateText() + "-" + end.dateText();
}

}  // namespace klonar::shell
