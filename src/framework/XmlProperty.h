#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "base/Text.h"

namespace klonar::framework::xml {

// The kinds of value a published property holds.
enum class ValueKind { Integer, Enumeration, DateTime, Text, Set };

// One published property of a list class or an entry class: its name (the element name),
// its kind, how to read it as text and how to set it from text. A list class describes its
// properties once; the XML writer and reader walk these descriptions.
template <class Obj>
struct Property {
  std::string name;
  ValueKind kind = ValueKind::Text;
  // The value's text form (UTF-8): integers and sets in decimal, enumerations by their
  // value names (Booleans "True"/"False"), date-times as "dd.mm.yyyy" plus " hh:mm:ss"
  // unless the time is midnight.
  std::function<std::string(const Obj&)> get;
  // Sets the value from its text form; returns false and changes nothing when the text does
  // not fit the kind.
  std::function<bool(Obj&, std::string_view)> set;
};

template <class Obj>
Property<Obj> integerProperty(std::string name, int Obj::*member) {
  return {std::move(name), ValueKind::Integer,
          [member](const Obj& o) { return std::to_string(o.*member); },
          [member](Obj& o, std::string_view t) {
            long long v;
            if (!text::parseInt(t, v)) return false;
            o.*member = static_cast<int>(v);
            return true;
          }};
}

// A set of flags stored as its decimal bit mask.
template <class Obj>
Property<Obj> setProperty(std::string name, unsigned Obj::*member) {
  return {std::move(name), ValueKind::Set,
          [member](const Obj& o) { return std::to_string(o.*member); },
          [member](Obj& o, std::string_view t) {
            long long v;
            if (!text::parseInt(t, v) || v < 0) return false;
            o.*member = static_cast<unsigned>(v);
            return true;
          }};
}

template <class Obj>
Property<Obj> textProperty(std::string name, std::string Obj::*member) {
  return {std::move(name), ValueKind::Text, [member](const Obj& o) { return o.*member; },
          [member](Obj& o, std::string_view t) {
            o.*member = std::string(t);
            return true;
          }};
}

template <class Obj>
Property<Obj> dateTimeProperty(std::string name, DateTime Obj::*member) {
  return {std::move(name), ValueKind::DateTime,
          [member](const Obj& o) { return (o.*member).text(); },
          [member](Obj& o, std::string_view t) {
            auto d = DateTime::parse(t);
            if (!d) return false;
            o.*member = *d;
            return true;
          }};
}

// An enumeration written by the names of its values, names[0] for the value 0 and so on;
// reading matches the names ignoring case.
template <class Obj, class E>
Property<Obj> enumProperty(std::string name, E Obj::*member, std::vector<std::string> names) {
  return {std::move(name), ValueKind::Enumeration,
          [member, names](const Obj& o) {
            size_t i = static_cast<size_t>(o.*member);
            return i < names.size() ? names[i] : std::to_string(i);
          },
          [member, names](Obj& o, std::string_view t) {
            for (size_t i = 0; i < names.size(); ++i) {
              if (text::sameText(names[i], t)) {
                o.*member = static_cast<E>(i);
                return true;
              }
            }
            return false;
          }};
}

// A Boolean: the enumeration of "False" and "True".
template <class Obj>
Property<Obj> booleanProperty(std::string name, bool Obj::*member) {
  return enumProperty(std::move(name), member, {"False", "True"});
}

// What the XML form needs to know of a list class: the class names the element names are
// made from, the list's own properties, the entry class's properties and where the entries
// are kept.
template <class List, class Item>
struct ListClass {
  std::string listClassName;  // "TCheck_Collection"
  std::string itemClassName;  // "TCheck_CollectionItem"
  std::vector<Property<List>> own;
  std::vector<Property<Item>> entry;
  std::vector<Item> List::*items = nullptr;
};

}  // namespace klonar::framework::xml
