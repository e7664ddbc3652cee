#pragma once

#include "base/DateTime.h"

namespace klonar::framework {

// The system settings: the program's current date, the start-up date unless the clock
// dialog changed it (the default year of the working-period dialog).
struct SystemSettings {
  DateTime NowDaySys = DateTime::today();
};

// The program's system settings, created on first use with today's date.
SystemSettings& systemSets();

}  // namespace klonar::framework
