#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace klonar::db {

// A statement text with its ":NAME" parameters turned into positional "?" marks.
struct ScannedSql {
  std::string text;
  // One entry per "?" of text, in order: the parameter's name, or "" for a "?" that stood
  // in the original text.
  std::vector<std::string> names;
};

// Rewrites ":NAME" parameters (a letter or "_" after the colon, then letters, digits, "_"
// and "$") outside string literals ('...' and "..."), and outside /* */ and -- comments.
ScannedSql scanNamedParams(std::string_view sql);

}  // namespace klonar::db
