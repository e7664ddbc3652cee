#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "framework/XmlProperty.h"
#include "platform/FileSystem.h"

// The XML form of object lists: a list with its own properties and an ordered collection
// of entries, each with properties of its own.
//
// Written form: `<?xml version = "1.0"?>` directly followed by the root element (the list
// class name without its leading "T" and without "Collection" and what follows, plus
// "-list"). Inside the root: the list's own elements, then one element per entry (named
// like the entry class cut the same way), each followed by CR LF. Inside an entry: one
// element per property, each ended by CR LF. Elements appear in alphabetical order of the
// property names. Text values escape every character whose Windows-1251 code is 0-31,
// 34-43, 60, 62-64, 94, 96 or 123-191 as "&#xHH;" (upper-case hex); nothing else is
// escaped. Files are Windows-1251.
//
// Reading: the root is found by its name ignoring case; inside it an element named like
// the entry element (ignoring case) becomes a new entry at the end, any other element sets
// the list's own property of that name; inside an entry each element sets the entry's
// property of that name. Values are trimmed and unescaped (our "&#xHH;" escapes, and the
// entities and character references of XML as other writers put them); a value beginning with
// "<![CDATA[" loses those nine characters and its last three instead. Elements that match
// no property, and values that do not fit their property's kind, change nothing. A
// truncated text gives what was complete: an entry without its closing tag is dropped.
//
// A list type L takes part by providing
//   using Item = ...;                                   // the entry type
//   static const xml::ListClass<L, Item>& xmlClass();   // its description
namespace klonar::framework::xml {

// One element as read or to be written: its name and its value (UTF-8, unescaped).
struct Element {
  std::string name;
  std::string value;
};

// A list's elements, apart from the property descriptions.
struct ListContent {
  std::vector<Element> own;
  std::vector<std::vector<Element>> entries;
};

// "TMyEhGridRepozitor_Collection" -> "MyEhGridRepozitor_-list".
std::string rootElementName(std::string_view listClassName);
// "TMyEhGridRepozitor_CollectionItem" -> "MyEhGridRepozitor_".
std::string entryElementName(std::string_view itemClassName);
// A text value in its written form (UTF-8; a character without a Windows-1251 form is
// written as "?", that is "&#x3F;").
std::string escape(std::string_view utf8);
// A value as the reader takes it: trimmed, then the CDATA rule or the escapes undone.
std::string unescape(std::string_view written);

// The written form of a list's content (UTF-8 text; elements sorted here).
std::string writeContent(std::string_view rootName, std::string_view entryName,
                         const ListContent& content);
// The content of a written form (UTF-8 text). No root element gives an empty content.
ListContent readContent(std::string_view rootName, std::string_view entryName,
                        std::string_view utf8);

template <class List>
ListContent contentOf(const List& list) {
  const auto& cls = List::xmlClass();
  ListContent c;
  for (const auto& p : cls.own)
    c.own.push_back({p.name, p.get(list)});
  for (const auto& item : list.*cls.items) {
    std::vector<Element> e;
    for (const auto& p : cls.entry)
      e.push_back({p.name, p.get(item)});
    c.entries.push_back(std::move(e));
  }
  return c;
}

template <class Obj, class Props>
void applyElements(Obj& obj, const Props& props, const std::vector<Element>& elements) {
  for (const Element& e : elements)
    for (const auto& p : props)
      if (text::sameText(p.name, e.name)) p.set(obj, e.value);
}

template <class List>
List listOf(const ListContent& content) {
  const auto& cls = List::xmlClass();
  List list;
  applyElements(list, cls.own, content.own);
  for (const auto& elements : content.entries) {
    typename List::Item item;
    applyElements(item, cls.entry, elements);
    (list.*cls.items).push_back(std::move(item));
  }
  return list;
}

// The XML form of a list as UTF-8 text (how the settings store keeps it).
template <class List>
std::string toXmlText(const List& list) {
  const auto& cls = List::xmlClass();
  return writeContent(rootElementName(cls.listClassName), entryElementName(cls.itemClassName),
                      contentOf(list));
}

// Reads a list from UTF-8 text; text without the root element gives an empty list.
template <class List>
List fromXmlText(std::string_view utf8) {
  const auto& cls = List::xmlClass();
  return listOf<List>(
      readContent(rootElementName(cls.listClassName), entryElementName(cls.itemClassName), utf8));
}

// Writes the list to a file in Windows-1251, replacing it. Throws Error (kind FileError)
// when the file cannot be written.
template <class List>
void saveXmlFile(platform::FileSystem& fs, std::string_view path, const List& list) {
  std::string why;
  if (!fs.writeFile(path, text::toCp1251(toXmlText(list)), &why))
    throw Error(ErrorKind::File, "Не удаётся записать файл " + std::string(path) + ": " + why);
}

// Reads a list from a Windows-1251 file; a file that does not exist reads as an empty list.
template <class List>
List loadXmlFile(const platform::FileSystem& fs, std::string_view path) {
  auto bytes = fs.readFile(path);
  if (!bytes) return List();
  return fromXmlText<List>(text::fromCp1251(*bytes));
}

}  // namespace klonar::framework::xml
