#pragma once

#include <string>

#include "framework/UserRights.h"

namespace klonar::framework {

// The user settings: fixed values that steer the shared framework.
struct UserSettings {
  // The tips-of-the-day file; the main window sets "klonar.txt".
  std::string HelpTipFileName;
  // Grid states are saved automatically when a window closes (off in this system).
  bool AvtoSavePropTable = false;
  // 1 grows a window by one pixel on a skin refresh; this system runs in mode 2.
  int ApplicationMode = 2;
  UserRights Security;
};

// The program's user settings, created with the fixed values on first use.
UserSettings& userSets();

}  // namespace klonar::framework
