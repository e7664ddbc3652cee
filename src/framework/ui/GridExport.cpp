#include "framework/ui/GridExport.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "base/DateTime.h"
#include "base/Error.h"
#include "base/Text.h"
#include "db/DataSet.h"
#include "formats/CellText.h"
#include "formats/DelimitedWriter.h"
#include "formats/HtmlWriter.h"
#include "formats/RtfWriter.h"
#include "formats/ValueConversion.h"
#include "formats/XlsWorkbook.h"
#include "formats/XlsWriter.h"

namespace klonar::framework::ui {

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kDataSetSignature = "KLONAR DATASET 1";

db::FieldType typeOf(const ExportTable& t, size_t col) {
  return col < t.types.size() ? t.types[col] : db::FieldType::VarChar;
}

// The columns of a table as the writers take them.
std::vector<formats::ExportColumn> columnsOf(const ExportTable& t) {
  std::vector<formats::ExportColumn> out;
  for (size_t c = 0; c < t.titles.size(); ++c) {
    formats::ExportColumn col;
    col.title = t.titles[c];
    col.name = c < t.fields.size() ? t.fields[c] : t.titles[c];
    col.info.name = col.name;
    col.info.type = typeOf(t, c);
    col.info.size = c < t.sizes.size() ? t.sizes[c] : 0;
    out.push_back(std::move(col));
  }
  return out;
}

// A cell's text as a value of its column's type (text where it does not read as one).
db::Value cellValue(const ExportTable& t, size_t r, size_t c, const db::ColumnInfo& column) {
  const std::string& text = t.rows[r][c];
  if (t.isNull(r, c)) return db::Value();
  if (isStringType(column.type)) return db::Value::text(text);
  if (text.empty()) return db::Value();
  try {
    db::ColumnInfo unlimited = column;
    unlimited.size = 0;
    return formats::valueFromText(text, unlimited);
  } catch (const Error&) {
    return db::Value::text(text);
  }
}

// The bytes a writer of the selection save gives for the table.
template <typename W, typename... Args>
std::string written(const ExportTable& t, Args&&... args) {
  std::ostringstream out;
  W writer(out, std::forward<Args>(args)...);
  std::vector<formats::ExportColumn> columns = columnsOf(t);
  writer.begin(columns);
  std::vector<db::Value> row;
  for (size_t r = 0; r < t.rows.size(); ++r) {
    row.clear();
    for (size_t c = 0; c < t.rows[r].size(); ++c)
      row.push_back(cellValue(t, r, c, c < columns.size() ? columns[c].info : db::ColumnInfo{}));
    writer.row(row);
  }
  writer.finish();
  return out.str();
}

formats::ExportOptions selectionOptions(std::string_view title = {}) {
  formats::ExportOptions o;
  o.selectionSave = true;
  o.title = std::string(title);
  return o;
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
  return formats::cellText(v);
}

std::string GridExport::text(const ExportTable& t) {
  return written<formats::DelimitedWriter>(t, '\t', selectionOptions());
}

std::string GridExport::csv(const ExportTable& t) {
  return written<formats::DelimitedWriter>(t, ',', selectionOptions());
}

std::string GridExport::html(const ExportTable& t, std::string_view title) {
  return written<formats::HtmlWriter>(t, selectionOptions(title));
}

std::string GridExport::rtf(const ExportTable& t) {
  return written<formats::RtfWriter>(t, selectionOptions());
}

std::string GridExport::xls(const ExportTable& t, std::string_view sheetName) {
  if (t.rows.size() + 1 > formats::XlsWorkbook::kMaxRows)
    throw Error(ErrorKind::Convert,
                formats::XlsWriter::tooManyRows(static_cast<long long>(t.rows.size()), true));
  return written<formats::XlsWriter>(t, selectionOptions(sheetName));
}

std::string GridExport::dataSetFile(const ExportTable& t) {
  std::string out = std::string(kDataSetSignature) + kCrLf;
  out += "FIELDS\t" + std::to_string(t.fields.size()) + kCrLf;
  for (size_t c = 0; c < t.fields.size(); ++c) {
    out += text::escapeBackslashes(t.fields[c]) + "\t" + db::fieldTypeName(typeOf(t, c)) + "\t" +
           std::to_string(c < t.sizes.size() ? t.sizes[c] : 0) + "\t" +
           text::escapeBackslashes(c < t.titles.size() ? t.titles[c] : t.fields[c]) + kCrLf;
  }
  out += "ROWS\t" + std::to_string(t.rows.size()) + kCrLf;
  // Cells are backslash-escaped; a null cell is \N.
  for (size_t r = 0; r < t.rows.size(); ++r) {
    std::vector<std::string> cells;
    for (size_t c = 0; c < t.rows[r].size(); ++c)
      cells.push_back(t.isNull(r, c) ? "\\N" : text::escapeBackslashes(t.rows[r][c]));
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
    t.fields.push_back(text::unescapeBackslashes(p[0]));
    t.types.push_back(typeNamed(p[1]));
    t.sizes.push_back(static_cast<int>(text::toIntDef(p[2], 0)));
    t.titles.push_back(p.size() > 3 ? text::unescapeBackslashes(p[3]) : t.fields.back());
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
      row.push_back(c == "\\N" ? std::string() : text::unescapeBackslashes(c));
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
