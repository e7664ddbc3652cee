#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace klonar::db {
class Field;
}

namespace klonar::framework::ui {

// What a person types into a field of a grid: the text is checked against the field's
// type before it is assigned, so that a value the dataset could not convert is refused at
// once instead of being lost when the row is sent. Empty text clears a field that does not
// hold text; dates are "dd.mm.yyyy" (with an optional time), numbers take "." or ",".
class FieldInput {
 public:
  // The "%s: %s." text of the refusal ("ConvertError: '32.13.2005' не является датой."),
  // or nothing when the text converts.
  static std::optional<std::string> refusal(const db::Field& field, std::string_view text);
  // Assigns the typed text (the dataset must be in edit or insert state). Throws Error of
  // kind ConvertError when refusal() has one.
  static void assign(db::Field& field, std::string_view text);
};

}  // namespace klonar::framework::ui
