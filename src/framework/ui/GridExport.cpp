#include "framework/ui/GridExport.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "base/DateTime.h"
#include "base/Error.h"
#include "base/Text.h"
#include "db/DataSet.h"
#include "framework/ui/XlsWorkbook.h"

namespace klonar::framework::ui {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kDataSetSignature = "KLONAR DATASET 1";

bool isNumberType(db::FieldType t) {
  using db::FieldType;
  return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::BigInt ||
         t == FieldType::Float || t == FieldType::Double || t == FieldType::Numeric;
}

db::FieldType typeOf(const ExportTable& t, size_t col) {
  return col < t.types.size() ? t.types[col] : db::FieldType::VarChar;
}

// ".zzz" (".zzzz" with ten-thousandths) of a time that is not a whole second, else "".
std::string fractionText(const DateTime& t) {
  int f = t.tenThousandths();
  if (f == 0) return {};
  char buf[8];
  if (f % 10 == 0) {
    std::snprintf(buf, sizeof buf, ".%03d", f / 10);
  } else {
    std::snprintf(buf, sizeof buf, ".%04d", f);
  }
  return buf;
}

// Whether a double holds the decimal text exactly as a spreadsheet shows it: an integer
// of at most 2^53, or a decimal of at most 15 significant digits.
bool fitsDouble(std::string_view s) {
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
  size_t dot = s.find('.');
  std::string digits(s.substr(0, dot));
  std::string fraction(dot == std::string_view::npos ? "" : s.substr(dot + 1));
  if (digits.find_first_not_of("0123456789") != std::string::npos ||
      fraction.find_first_not_of("0123456789") != std::string::npos)
    return true;  // not plain digits (an exponent): the text of a double already
  while (!fraction.empty() && fraction.back() == '0')
    fraction.pop_back();
  std::string all = digits + fraction;
  size_t first = all.find_first_not_of('0');
  if (first == std::string::npos) return true;
  std::string significant = all.substr(first);
  if (fraction.empty()) {
    if (significant.size() < 16) return true;
    if (significant.size() > 16) return false;
    return significant <= "9007199254740992";
  }
  return significant.size() <= 15;
}

// The workbook cell of a date, date-time or time text; false when it stays text.
bool dateCell(db::FieldType type, const std::string& text, XlsWorkbook::Cell& cell) {
  using Format = XlsWorkbook::Format;
  std::optional<DateTime> d =
      type == db::FieldType::Time ? DateTime::parseTime(text) : DateTime::parse(text);
  if (!d) return false;
  bool ms = d->tenThousandths() != 0;
  if (type == db::FieldType::Time) {
    cell.format = ms ? Format::TimeMs : Format::Time;
  } else {
    if (d->days() < 61) return false;  // before 01.03.1900
    cell.format = !d->hasTime() ? Format::Date : ms ? Format::DateTimeMs : Format::DateTime;
  }
  cell.number = true;
  cell.value = static_cast<double>(d->days()) +
               static_cast<double>(d->ticks()) / static_cast<double>(DateTime::kTicksPerDay);
  return true;
}

// The workbook cell of an export cell by its column's type.
XlsWorkbook::Cell workbookCell(db::FieldType type, const std::string& text) {
  XlsWorkbook::Cell cell{text};
  if (isNumberType(type)) {
    bool real = type == db::FieldType::Float || type == db::FieldType::Double;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end && *end == '\0' && (real || fitsDouble(text))) {
      cell.number = true;
      cell.value = v;
    }
  } else if (type == db::FieldType::Date || type == db::FieldType::Time ||
             type == db::FieldType::Timestamp) {
    dateCell(type, text, cell);
  } else if (type == db::FieldType::Boolean && (text == "True" || text == "False")) {
    cell.boolean = true;
    cell.value = text == "True" ? 1 : 0;
  }
  return cell;
}

std::string htmlEscaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// RTF text of a Windows-1251 string: ASCII as it is (with \ { } escaped), the upper half
// as \'hh, line breaks as \line.
std::string rtfEscaped(std::string_view utf8) {
  std::string out;
  for (unsigned char c : text::toCp1251(utf8)) {
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\line ";
    } else if (c == '\r' || c == '\t') {
      out += ' ';
    } else if (c >= 0x80) {
      static const char* hex = "0123456789abcdef";
      out += "\\'";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Backslash escapes of the dataset file: \\ \t \n \r; a null cell is \N.
std::string escaped(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string unescaped(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char n = s[++i];
    out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
  }
  return out;
}

db::FieldType typeNamed(std::string_view name) {
  for (int i = 0; i <= static_cast<int>(db::FieldType::Boolean); ++i) {
    auto t = static_cast<db::FieldType>(i);
    if (text::sameText(db::fieldTypeName(t), name)) return t;
  }
  return db::FieldType::VarChar;
}

std::vector<std::string> splitLine(std::string_view line, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == sep) {
      out.emplace_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

std::vector<std::string> lines(std::string_view s) {
  std::vector<std::string> out = splitLine(s, '\n');
  for (std::string& l : out)
    if (!l.empty() && l.back() == '\r') l.pop_back();
  if (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

}  // namespace

ExportTable GridExport::fromDataSet(db::DataSet& ds) {
  ExportTable t;
  for (int f = 0; f < ds.fieldCount(); ++f) {
    const db::Field& field = ds.field(f);
    t.fields.push_back(field.name());
    t.titles.push_back(field.displayLabel.empty() ? field.name() : field.displayLabel);
    t.types.push_back(field.type());
    t.sizes.push_back(field.size());
  }
  for (int r = 0; ds.isActive() && r < ds.recordCount(); ++r) {
    std::vector<std::string> row;
    std::vector<bool> nulls;
    for (int f = 0; f < ds.fieldCount(); ++f) {
      const db::Value& v = ds.valueAt(r, f);
      row.push_back(cellText(v));
      nulls.push_back(v.isNull());
    }
    t.rows.push_back(std::move(row));
    t.nulls.push_back(std::move(nulls));
  }
  return t;
}

std::string GridExport::cellText(const db::Value& v) {
  if (v.kind() == db::Value::Kind::Time) {
    DateTime t = v.toDateTime();
    return t.timeText() + fractionText(t);
  }
  if (v.kind() == db::Value::Kind::Timestamp) {
    DateTime t = v.toDateTime();
    return t.hasTime() ? t.dateText() + " " + t.timeText() + fractionText(t) : t.dateText();
  }
  return v.text();
}

std::string GridExport::text(const ExportTable& t) {
  std::string out = text::join(t.titles, "\t") + kCrLf;
  for (const auto& row : t.rows) {
    std::vector<std::string> cells;
    for (const std::string& c : row)
      cells.push_back(text::replaceAll(c, "\t", " "));
    out += text::join(cells, "\t") + kCrLf;
  }
  return text::toCp1251(out);
}

std::string GridExport::csv(const ExportTable& t) {
  auto cell = [](const std::string& c) {
    if (c.find_first_of(",\"\r\n") == std::string::npos) return c;
    return "\"" + text::replaceAll(c, "\"", "\"\"") + "\"";
  };
  auto line = [&](const std::vector<std::string>& cells) {
    std::vector<std::string> out;
    for (const std::string& c : cells)
      out.push_back(cell(c));
    return text::join(out, ",") + kCrLf;
  };
  std::string out = line(t.titles);
  for (const auto& row : t.rows)
    out += line(row);
  return text::toCp1251(out);
}

std::string GridExport::html(const ExportTable& t, std::string_view title) {
  std::string out = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>" +
                    htmlEscaped(title) +
                    "</title>\r\n</head>\r\n<body>\r\n<table border=\"1\">\r\n<tr>";
  for (const std::string& h : t.titles)
    out += "<th>" + htmlEscaped(h) + "</th>";
  out += "</tr>\r\n";
  for (const auto& row : t.rows) {
    out += "<tr>";
    for (size_t c = 0; c < row.size(); ++c) {
      bool right = isNumberType(typeOf(t, c));
      out += right ? "<td align=\"right\">" : "<td>";
      out += htmlEscaped(row[c]) + "</td>";
    }
    out += "</tr>\r\n";
  }
  out += "</table>\r\n</body>\r\n</html>\r\n";
  return out;
}

std::string GridExport::rtf(const ExportTable& t) {
  std::string out =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\r\n"
      "\\f0\\fs20\r\n";
  size_t cols = t.titles.size();
  auto row = [&](const std::vector<std::string>& cells, bool bold) {
    std::string r = "\\trowd\\trgaph70";
    for (size_t c = 0; c < cols; ++c)
      r += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
           std::to_string(1800 * (c + 1));
    r += "\r\n";
    for (size_t c = 0; c < cols; ++c) {
      r += "\\pard\\intbl";
      r += bold ? "\\b " : " ";
      r += rtfEscaped(c < cells.size() ? cells[c] : std::string());
      r += bold ? "\\b0\\cell\r\n" : "\\cell\r\n";
    }
    r += "\\row\r\n";
    return r;
  };
  out += row(t.titles, true);
  for (const auto& r : t.rows)
    out += row(r, false);
  out += "\\pard\\par\r\n}\r\n";
  return out;
}

std::string GridExport::xls(const ExportTable& t, std::string_view sheetName) {
  XlsWorkbook book{std::string(sheetName)};
  std::vector<XlsWorkbook::Cell> header;
  for (const std::string& h : t.titles)
    header.push_back({h});
  book.addRow(std::move(header));
  for (size_t r = 0; r < t.rows.size(); ++r) {
    std::vector<XlsWorkbook::Cell> cells;
    for (size_t c = 0; c < t.rows[r].size(); ++c) {
      const std::string& text = t.rows[r][c];
      XlsWorkbook::Cell cell;
      if (t.isNull(r, c) || text.empty()) {
        cell.empty = true;
      } else {
        cell = workbookCell(typeOf(t, c), text);
      }
      cells.push_back(std::move(cell));
    }
    book.addRow(std::move(cells));
  }
  return book.bytes();
}

std::string GridExport::dataSetFile(const ExportTable& t) {
  std::string out = std::string(kDataSetSignature) + kCrLf;
  out += "FIELDS\t" + std::to_string(t.fields.size()) + kCrLf;
  for (size_t c = 0; c < t.fields.size(); ++c) {
    out += escaped(t.fields[c]) + "\t" + db::fieldTypeName(typeOf(t, c)) + "\t" +
           std::to_string(c < t.sizes.size() ? t.sizes[c] : 0) + "\t" +
           escaped(c < t.titles.size() ? t.titles[c] : t.fields[c]) + kCrLf;
  }
  out += "ROWS\t" + std::to_string(t.rows.size()) + kCrLf;
  for (size_t r = 0; r < t.rows.size(); ++r) {
    std::vector<std::string> cells;
    for (size_t c = 0; c < t.rows[r].size(); ++c)
      cells.push_back(t.isNull(r, c) ? "\\N" : escaped(t.rows[r][c]));
    out += text::join(cells, "\t") + kCrLf;
  }
  return out;
}

std::string GridExport::format(int filterIndex, const ExportTable& t) {
  switch (filterIndex) {
    case 1:
      return text(t);
    case 2:
      return csv(t);
    case 3:
      return html(t);
    case 4:
      return rtf(t);
    case 5:
      return xls(t);
    case 6:
      return dataSetFile(t);
    default:
      return text(t);
  }
}

ExportTable GridExport::readText(std::string_view bytes) {
  ExportTable t;
  std::vector<std::string> ls = lines(text::fromCp1251(bytes));
  if (ls.empty()) return t;
  t.titles = splitLine(ls[0], '\t');
  t.fields = t.titles;
  for (size_t i = 1; i < ls.size(); ++i)
    t.rows.push_back(splitLine(ls[i], '\t'));
  return t;
}

ExportTable GridExport::readDataSetFile(std::string_view bytes) {
  auto bad = [] { return Error(ErrorKind::Convert, "Файл не является файлом данных таблицы"); };
  std::vector<std::string> ls = lines(bytes);
  if (ls.size() < 2 || ls[0] != kDataSetSignature) throw bad();
  std::vector<std::string> head = splitLine(ls[1], '\t');
  long long n = 0;
  if (head.size() != 2 || head[0] != "FIELDS" || !text::parseInt(head[1], n) || n < 0) throw bad();
  size_t i = 2;
  ExportTable t;
  for (long long f = 0; f < n; ++f, ++i) {
    if (i >= ls.size()) throw bad();
    std::vector<std::string> p = splitLine(ls[i], '\t');
    if (p.size() < 3) throw bad();
    t.fields.push_back(unescaped(p[0]));
    t.types.push_back(typeNamed(p[1]));
    t.sizes.push_back(static_cast<int>(text::toIntDef(p[2], 0)));
    t.titles.push_back(p.size() > 3 ? unescaped(p[3]) : t.fields.back());
  }
  if (i >= ls.size()) throw bad();
  std::vector<std::string> rowsHead = splitLine(ls[i++], '\t');
  long long m = 0;
  if (rowsHead.size() != 2 || rowsHead[0] != "ROWS" || !text::parseInt(rowsHead[1], m) || m < 0)
    throw bad();
  for (long long r = 0; r < m; ++r, ++i) {
    if (i >= ls.size()) throw bad();
    std::vector<std::string> cells = n == 0 ? std::vector<std::string>{} : splitLine(ls[i], '\t');
    std::vector<std::string> row;
    std::vector<bool> nulls;
    for (const std::string& c : cells) {
      nulls.push_back(c == "\\N");
      row.push_back(c == "\\N" ? std::string() : unescaped(c));
    }
    t.rows.push_back(std::move(row));
    t.nulls.push_back(std::move(nulls));
  }
  return t;
}

int GridExport::appendTo(db::DataSet& ds, const ExportTable& t) {
  std::vector<db::Field*> target;
  for (size_t c = 0; c < t.fields.size(); ++c) {
    db::Field* f = ds.findField(t.fields[c]);
    if (!f && c < t.titles.size()) {
      for (int k = 0; k < ds.fieldCount() && !f; ++k) {
        db::Field& cand = ds.field(k);
        if (text::sameText(cand.displayLabel, t.titles[c])) f = &cand;
      }
    }
    target.push_back(f);
  }
  int appended = 0;
  for (size_t r = 0; r < t.rows.size(); ++r) {
    ds.append();
    for (size_t c = 0; c < t.rows[r].size() && c < target.size(); ++c) {
      if (!target[c]) continue;
      const std::string& v = t.rows[r][c];
      if (t.isNull(r, c) || (v.empty() && !isStringType(target[c]->type())))
        target[c]->setNull();
      else
        target[c]->setText(v);
    }
    ds.post();
    ++appended;
  }
  return appended;
}

}  // namespace klonar::framework::ui
