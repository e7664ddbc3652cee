#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/ComponentStream.h"

namespace klonar::platform {
class FileSystem;
}

namespace klonar::shell {

// One entry of an action bar: a command (by its action's name) with the caption shown, a
// separator, or a submenu with entries of its own. Hidden entries keep their place.
struct MenuLayoutItem {
  std::string action;
  std::string caption;
  bool visible = true;
  bool separator = false;
  std::vector<MenuLayoutItem> items;
};

struct MenuLayoutBar {
  std::string name;  // "ambMain" for the menu bar, "ambTools" for the tool bar
  std::vector<MenuLayoutItem> items;
};

// The menu and tool-bar layout of the action manager amStockar, kept in the file
// "klonar.dfm" beside the program as the action manager's component stream.
struct MenuLayout {
  std::vector<MenuLayoutBar> bars;
  // Set from the form the file was read in (the written file is always text).
  bool storedAsText = true;

  // The action manager's component: object amStockar: TActionManager, properties
  // ActionBars (a collection of bars, each with ActionBar = its name and Items) and
  // StoredAsText.
  FormObject toObject() const;
  static MenuLayout fromObject(const FormObject& object);

  // Writes the text form of the component, replacing the file. Throws Error (kind
  // FileError) when it cannot.
  void save(platform::FileSystem& fs, std::string_view path) const;
  // Reads the file in either form (text when its first 6 bytes are "object", letter case
  // ignored); a missing, short or unreadable file gives nothing.
  static std::optional<MenuLayout> load(const platform::FileSystem& fs, std::string_view path);
};

}  // namespace klonar::shell
