#include "generation/ScriptSplitter.h"

#include <cctype>

#include "base/Text.h"

namespace klonar::generation {
namespace {

bool isBlankChar(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// The end of a literal or quoted name that starts at i, or i when none starts there.
size_t literalEnd(std::string_view s, size_t i) {
  char c = s[i];
  if ((c == 'q' || c == 'Q') && i + 2 < s.size() && s[i + 1] == '\'' &&
      (i == 0 || !(std::isalnum(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '_' ||
                   s[i - 1] == '$'))) {
    char open = s[i + 2];
    char close = open == '('   ? ')'
                 : open == '{' ? '}'
                 : open == '[' ? ']'
                 : open == '<' ? '>'
                               : open;
    for (size_t j = i + 3; j + 1 < s.size(); ++j)
      if (s[j] == close && s[j + 1] == '\'') return j + 2;
    return s.size();
  }
  if (c != '\'' && c != '"') return i;
  for (size_t j = i + 1; j < s.size(); ++j) {
    if (s[j] != c) continue;
    if (j + 1 < s.size() && s[j + 1] == c) {
      ++j;  // a doubled quote stands for itself
      continue;
    }
    return j + 1;
  }
  return s.size();
}

// Skips a comment that starts at i; returns i when none starts there.
size_t commentEnd(std::string_view s, size_t i) {
  if (s.compare(i, 2, "/*") == 0) {
    size_t e = s.find("*/", i + 2);
    return e == std::string_view::npos ? s.size() : e + 2;
  }
  if (s.compare(i, 2, "--") == 0) {
    size_t e = s.find_first_of("\r\n", i);
    return e == std::string_view::npos ? s.size() : e;
  }
  return i;
}

// Position of the first terminator outside literals and comments, or npos.
size_t findTerminator(std::string_view s, size_t from, const std::string& term) {
  size_t i = from;
  while (i < s.size()) {
    size_t e = literalEnd(s, i);
    if (e == i) e = commentEnd(s, i);
    if (e != i) {
      i = e;
      continue;
    }
    if (s.compare(i, term.size(), term) == 0) return i;
    ++i;
  }
  return std::string_view::npos;
}

std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isBlankChar(s[i]))
      ++i;
    size_t start = i;
    while (i < s.size() && !isBlankChar(s[i]))
      ++i;
    if (i > start) out.emplace_back(s.substr(start, i - start));
  }
  return out;
}

// isql's SET options that only change how isql itself works.
bool isClientSetOption(const std::string& word) {
  static const char* const kOptions[] = {"NAMES",       "AUTODDL",
                                         "AUTO",        "ECHO",
                                         "LIST",        "STATS",
                                         "COUNT",       "PLAN",
                                         "PLANONLY",    "BAIL",
                                         "HEADING",     "WARNINGS",
                                         "WNG",         "BLOB",
                                         "BLOBDISPLAY", "TIME",
                                         "WIDTH",       "SQLDA_DISPLAY",
                                         "ROWCOUNT",    "EXPLAIN",
                                         "MAXROWS",     "KEEP_TRAN_PARAMS",
                                         "KEEP_TRAN",   "PER_TABLE_STATS",
                                         "PER_TAB",     "EXEC_PATH_DISPLAY",
                                         "TRANSACTION", "TRANS"};
  for (const char* o : kOptions)
    if (word == o) return true;
  return false;
}

bool isClientCommand(const std::string& word) {
  static const char* const kCommands[] = {"SHOW",  "HELP",     "?",        "OUTPUT", "EDIT",
                                          "SHELL", "BLOBDUMP", "BLOBVIEW", "COMMIT", "ROLLBACK"};
  for (const char* c : kCommands)
    if (word == c) return true;
  return false;
}

}  // namespace

ScriptSplitter::CommentError ScriptSplitter::removeComments(std::string_view s, std::string& out) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    size_t e = literalEnd(s, i);
    if (e != i) {
      out.append(s.substr(i, e - i));
      i = e;
      continue;
    }
    if (s.compare(i, 2, "/*") == 0) {
      size_t close = s.find("*/", i + 2);
      if (close == std::string_view::npos) {
        out.clear();
        return CommentError::NoEnd;
      }
      i = close + 2;
      if (!out.empty() && !isBlankChar(out.back()) && i < s.size() && !isBlankChar(s[i]))
        out += ' ';
      continue;
    }
    if (s.compare(i, 2, "*/") == 0) {
      out.clear();
      return CommentError::NoStart;
    }
    if (s.compare(i, 2, "--") == 0) {
      i = commentEnd(s, i);
      continue;
    }
    out += s[i++];
  }
  return CommentError::None;
}

std::vector<ScriptSplitter::Item> ScriptSplitter::split(std::string_view s) {
  std::vector<Item> items;
  std::string term = ";";
  size_t start = 0;
  while (start < s.size()) {
    size_t p = findTerminator(s, start, term);
    bool found = p != std::string_view::npos;
    std::string_view body = s.substr(start, (found ? p : s.size()) - start);
    std::string statement(body);
    if (found && term == ";") statement += ';';
    start = found ? p + term.size() : s.size();

    std::vector<std::string> w = words(text::upperAscii(body));
    if (w.empty()) continue;
    if (w[0] == "SET" && w.size() >= 2 && (w[1] == "TERM" || w[1] == "TERMINATOR")) {
      std::vector<std::string> raw = words(body);
      if (raw.size() >= 3) term = raw[2];
      continue;
    }
    if (w[0] == "SET" && w.size() >= 4 && w[1] == "SQL" && w[2] == "DIALECT") {
      Item item;
      item.kind = Item::Kind::SetDialect;
      item.dialect = static_cast<int>(text::toIntDef(w[3], 0));
      if (item.dialect > 0) items.push_back(item);
      continue;
    }
    if (w[0] == "SET" && w.size() >= 2 && isClientSetOption(w[1])) continue;
    if (isClientCommand(w[0])) continue;
    if (w[0] == "QUIT" || w[0] == "EXIT") {
      items.push_back(Item{Item::Kind::Quit, {}, 0});
      break;
    }
    items.push_back(Item{Item::Kind::Statement, statement, 0});
  }
  return items;
}

}  // namespace klonar::generation
