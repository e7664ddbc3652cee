#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace klonar::shell {

struct FormProperty;

// One value of a streamed component property: a number, a string, an identifier, a
// Boolean, or a collection of items (each item a list of properties).
struct FormValue {
  enum class Kind { Integer, String, Ident, Boolean, Collection };
  Kind kind = Kind::Integer;
  std::int64_t integer = 0;
  std::string text;  // String (UTF-8) and Ident
  bool boolean = false;
  std::vector<std::vector<FormProperty>> items;
};

struct FormProperty {
  std::string name;
  FormValue value;
};

// A component as the component stream keeps it: class name, component name, properties.
struct FormObject {
  std::string className;
  std::string name;
  std::vector<FormProperty> properties;
  const FormProperty* find(std::string_view name) const;
};

// The two forms of the component stream.
//
// Text form: "object <name>: <class>", one property per line indented by two blanks per
// level ("Name = value"), strings in single quotes (a doubled quote inside) with every
// character outside printable ASCII written as #<code> (UTF-16 code, as "'ab'#1060'c'"),
// True/False, identifiers bare, collections "<" item ... end ">" , and a closing "end".
//
// Binary form: "TPF0", then class and name as short strings (a length byte, the bytes),
// then properties: name as short string, a type byte and the value (2 int8, 3 int16,
// 4 int32, 19 int64, 7 identifier as short string, 8 False, 9 True, 20 UTF-8 string with a
// 4-byte length, 14 collection: items each opened by 1 and ended by 0, the collection
// ended by 0), the property list ended by 0, then 0 for no child components.
class ComponentStream {
 public:
  static std::string toText(const FormObject& object);
  static std::string toBinary(const FormObject& object);
  // Throw Error (kind ConvertError) on anything they cannot read.
  static FormObject fromText(std::string_view text);
  static FormObject fromBinary(std::string_view bytes);
  // The first 6 bytes are "object" (letter case ignored).
  static bool isText(std::string_view bytes);
  // Either form; text when isText, else binary.
  static FormObject read(std::string_view bytes);
};

}  // namespace klonar::shell
