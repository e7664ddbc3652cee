#pragma once

#include <string>

namespace klonar::framework {

enum class WindowState { Normal, Minimized, Maximized };

// A window's place as the placement saver sees it. The Qt window fills it before saving
// and applies it after restoring.
struct FormPlacement {
  std::string className;  // the form's class, "TfmGenDB"
  std::string name;       // the form's name, "fmGenDB"
  WindowState state = WindowState::Normal;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  // The border lets the user resize the window (sizeable or sizeable tool window).
  bool sizeable = true;
};

// The screen the window is on.
struct ScreenSize {
  int width = 0;
  int height = 0;
};

}  // namespace klonar::framework
