#pragma once

#include <string>
#include <string_view>

// The small helpers of install tags and script lines, shared by the designer and the setup
// program. Pure functions on UTF-8 strings in the system's path language.
namespace klonar::install {

// a when the flag is set, else b.
std::string chooseText(bool flag, std::string_view a, std::string_view b);

// The text with value put in place of every occurrence of tag (exact comparison, letter
// case significant). The search goes on after each inserted value, so a value that holds
// the tag itself is inserted once and the substitution always ends. An empty tag or a text
// without the tag comes back unchanged.
std::string substituteTag(std::string_view text, std::string_view tag, std::string_view value);

// True exactly when the text, trimmed of codes 0 to 32, is "Y".
bool isYes(std::string_view text);

// Splits a "key=value" line at its first "=". Returns the 1-based position of that "="
// (0 when there is none); when there is one, key and value are the trimmed parts before and
// after it, else both are left as they were.
int splitKeyValue(std::string_view line, std::string& key, std::string& value);

// True when the line holds a "[" and a "]" anywhere, in either order.
bool isSectionLine(std::string_view line);

// The file-name part of the path with every occurrence of its extension text (from its last
// "." on, dot included) removed; a name without extension comes back unchanged.
std::string nameWithoutExtension(std::string_view path);

// True when the text is not empty and ends in "\" (or "/").
bool endsWithBackslash(std::string_view text);

}  // namespace klonar::install
