#pragma once

#include <vector>

namespace klonar::generation::ui {

// What the edit button of a grid column opens.
enum class EditButton { None, Database, Folder, Script };

// One column of a generation grid as the window lays it out: its field, its title, how it
// shows, the lines of its title hint and its edit button. A grid shows its columns in the
// order of its table; fields the table does not list are hidden.
struct ColumnDef {
  enum class Kind { Text, CheckBox, Hidden, HiddenCheckBox };
  const char* field;
  const char* title;
  Kind kind = Kind::Text;
  std::vector<const char*> hint = {};
  EditButton button = EditButton::None;
  // The width in characters a text column starts with (0: from the field's size).
  int chars = 0;
  // A check box whose null value shows partly ticked: a flag whose null means neither.
  bool nullPartial = false;

  bool visible() const { return kind == Kind::Text || kind == Kind::CheckBox; }
  bool checkBox() const { return kind == Kind::CheckBox || kind == Kind::HiddenCheckBox; }
};

}  // namespace klonar::generation::ui
