#pragma once

#include <string>

#include "framework/FormPlacement.h"

namespace klonar::framework {

class SettingsStore;

// Keeps a window's position and size in the settings store, per program, user and screen
// resolution.
//
// Section: the form's class name + ".Form", unless IniSection is set. Keys: the form's name
// + "(" + screen width + "x" + screen height + ")." + item, items "WindowState"
// ("wsNormal", "wsMinimized", "wsMaximized") and, in the normal state only, "Left" and
// "Top" (SavePos) and "Width" and "Height" (SaveSizes). Program: the executable's file
// name. An inactive saver does nothing. The store must outlive the saver.
class PlacementStore {
 public:
  explicit PlacementStore(SettingsStore& store, std::string programName = {});

  std::string IniFileName;  // the store name; empty: the login's (see SettingsStore::nameFor)
  std::string IniSection;
  bool Active = true;
  int IniType = 0;
  bool SaveSizes = true;
  bool SavePos = true;

  std::string section(const FormPlacement& form) const;
  // "fmGenDB(1920x1080)."
  static std::string keyPrefix(const FormPlacement& form, ScreenSize screen);

  // Stores the placement (at window close). The keys of the section stored for other
  // resolutions, and the last normal position of a window closed maximised, are kept.
  void save(const FormPlacement& form, ScreenSize screen);
  // Applies what is stored for this screen size (at window show): an empty or unreadable
  // value changes nothing; width and height only for sizeable windows; a state text other
  // than "wsMinimized" and "wsMaximized" counts as normal.
  void restore(FormPlacement& form, ScreenSize screen);

 private:
  void open(const FormPlacement& form);
  SettingsStore& store_;
  std::string programName_;
};

}  // namespace klonar::framework
