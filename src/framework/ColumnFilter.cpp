#include "framework/ColumnFilter.h"

#include <cstdio>

#include "base/DateTime.h"
#include "base/Text.h"
#include "framework/SqlText.h"

namespace klonar::framework {
namespace {

bool isNumberType(db::FieldType t) {
  using db::FieldType;
  return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::BigInt ||
         t == FieldType::Float || t == FieldType::Double || t == FieldType::Numeric;
}

// A decimal number: optional sign, digits, optional fraction ("," taken as "."). Returns
// the number's text with "." or nothing.
std::optional<std::string> numberText(std::string_view s) {
  std::string out;
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) out += s[i++];
  size_t digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      out += c;
      ++digits;
    } else if ((c == '.' || c == ',') && !point) {
      out += '.';
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  return out;
}

std::string isoDate(const DateTime& d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
  return buf;
}

// The value without its surrounding quotes.
std::string unquote(std::string_view v) {
  std::string s = text::trim(v);
  if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'')
    return text::replaceAll(s.substr(1, s.size() - 2), "''", "'");
  return s;
}

}  // namespace

std::string ColumnFilter::literal(std::string_view value, db::FieldType type) {
  using db::FieldType;
  if (isNumberType(type))
    if (auto n = numberText(text::trim(value))) return *n;
  if (type == FieldType::Date || type == FieldType::Timestamp) {
    if (auto d = DateTime::parse(value)) {
      std::string s = isoDate(*d);
      if (d->hasTime()) s += " " + d->timeText();
      return "'" + s + "'";
    }
  }
  if (type == FieldType::Time)
    if (auto t = DateTime::parseTime(value)) return "'" + t->timeText() + "'";
  return sqltext::quoted(value);
}

std::optional<std::string> ColumnFilter::condition(std::string_view key,
                                                   std::string_view filterText,
                                                   db::FieldType type) {
  std::string f = text::trim(filterText);
  if (f.empty()) return std::nullopt;
  std::string k(key);
  if (text::sameText(f, "null")) return k + " is null";
  if (text::sameText(f, "not null")) return k + " is not null";
  static const char* const kOps[] = {">=", "<=", "<>", "!=", "!~", "=", ">", "<", "~"};
  std::string op;
  for (const char* o : kOps) {
    if (text::startsWith(f, o)) {
      op = o;
      break;
    }
  }
  std::string value = unquote(std::string_view(f).substr(op.size()));
  if (op.empty()) op = value.find_first_of("%*") != std::string::npos ? "~" : "=";
  if (op == "!=") op = "<>";
  if (op == "~" || op == "!~") {
    std::string pattern = sqltext::quoted(text::replaceAll(value, "*", "%"));
    return k + (op == "~" ? " LIKE " : " NOT LIKE ") + pattern;
  }
  return k + " " + op + " " + literal(value, type);
}

}  // namespace klonar::framework
