#include "framework/SqlText.h"

#include "base/Text.h"

namespace klonar::framework::sqltext {
namespace {

bool isWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// Calls f(start, length) for every top-level word of the statement, in order; stops when f
// returns false.
template <typename F>
void forEachTopLevelWord(std::string_view sql, size_t from, F f) {
  int depth = 0;
  size_t i = from;
  auto skipTo = [&](std::string_view end, size_t start) {
    size_t e = sql.find(end, start);
    i = e == npos ? sql.size() : e + end.size();
  };
  while (i < sql.size()) {
    char c = sql[i];
    if (c == '\'') {
      skipTo("'", i + 1);
    } else if (c == '"') {
      skipTo("\"", i + 1);
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      skipTo("*/", i + 2);
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      skipTo("\n", i + 2);
    } else if (c == '(') {
      ++depth;
      ++i;
    } else if (c == ')') {
      if (depth > 0) --depth;
      ++i;
    } else if (isWordChar(c)) {
      size_t s = i;
      while (i < sql.size() && isWordChar(sql[i]))
        ++i;
      if (depth == 0 && !f(s, i - s)) return;
    } else {
      ++i;
    }
  }
}

}  // namespace

size_t findTopLevelWord(std::string_view sql, std::string_view word, size_t from) {
  size_t found = npos;
  forEachTopLevelWord(sql, from, [&](size_t s, size_t n) {
    if (!text::sameText(sql.substr(s, n), word)) return true;
    found = s;
    return false;
  });
  return found;
}

size_t findTrailingOrderBy(std::string_view sql) {
  size_t found = npos;
  size_t pendingOrder = npos;
  forEachTopLevelWord(sql, 0, [&](size_t s, size_t n) {
    std::string_view w = sql.substr(s, n);
    if (pendingOrder != npos && text::sameText(w, "BY") &&
        text::trim(sql.substr(pendingOrder + 5, s - pendingOrder - 5)).empty())
      found = pendingOrder;
    pendingOrder = text::sameText(w, "ORDER") ? s : npos;
    return true;
  });
  return found;
}

std::string quoted(std::string_view text) {
  return "'" + text::replaceAll(text, "'", "''") + "'";
}

}  // namespace klonar::framework::sqltext
