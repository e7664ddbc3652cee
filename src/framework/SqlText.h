#pragma once

#include <string>
#include <string_view>

// Helpers that read a statement's text the way the server does: words outside string
// literals ('...'), quoted names ("..."), comments (/* */ and --) and parentheses.
namespace klonar::framework::sqltext {

inline constexpr size_t npos = std::string_view::npos;

// Position of the first word equal to word (ASCII letters, ignoring case) at the top level
// of the statement (outside literals, quoted names, comments and parentheses), searched
// from position from; npos when there is none.
size_t findTopLevelWord(std::string_view sql, std::string_view word, size_t from = 0);
// Position of the last top-level "ORDER" that is followed, after blanks, by the word "BY";
// npos when the statement has no such clause.
size_t findTrailingOrderBy(std::string_view sql);
// The text as an SQL string literal: in single quotes, every single quote doubled.
std::string quoted(std::string_view text);

}  // namespace klonar::framework::sqltext
