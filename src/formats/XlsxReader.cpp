#include "formats/XlsxReader.h"

#include <expat.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "base/Error.h"
#include "base/Text.h"
#include "formats/XlsxWriter.h"
#include "formats/ZipReader.h"

namespace klonar::formats {

namespace {

// The name without its namespace prefix ("x:c" is "c").
std::string localName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

std::string attribute(const char** atts, const char* name) {
  for (int i = 0; atts[i]; i += 2)
    if (localName(atts[i]) == name) return atts[i + 1];
  return {};
}

// Decodes the workbooks' _xHHHH_ escapes of control characters.
std::string unescaped(const std::string& s) {
  if (s.find("_x") == std::string::npos) return s;
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 2, "_x") == 0 && i + 6 < s.size() && s[i + 6] == '_') {
      std::string hex = s.substr(i + 2, 4);
      if (hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
        text::appendUtf8(out, static_cast<char32_t>(std::stoul(hex, nullptr, 16)));
        i += 6;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// Collects the text of elements named `textElement` inside each element named `item`
// (shared strings: <si> with its <t> runs).
struct TextCollector {
  std::string item, textElement;
  std::vector<std::string> items;
  std::string current;
  bool inItem = false, inText = false;
  int skipDepth = 0;  // inside phonetic runs (<rPh>), whose text is no part of the value
};

void XMLCALL collectStart(void* data, const char* name, const char**) {
  auto* c = static_cast<TextCollector*>(data);
  std::string n = localName(name);
  if (n == "rPh") ++c->skipDepth;
  if (n == c->item) {
    c->inItem = true;
    c->current.clear();
  } else if (c->inItem && n == c->textElement && !c->skipDepth) {
    c->inText = true;
  }
}

void XMLCALL collectEnd(void* data, const char* name) {
  auto* c = static_cast<TextCollector*>(data);
  std::string n = localName(name);
  if (n == "rPh") --c->skipDepth;
  if (n == c->textElement) c->inText = false;
  if (n == c->item && c->inItem) {
    c->items.push_back(unescaped(c->current));
    c->inItem = false;
  }
}

void XMLCALL collectText(void* data, const char* s, int len) {
  auto* c = static_cast<TextCollector*>(data);
  if (c->inText) c->current.append(s, static_cast<size_t>(len));
}

void parseWhole(const std::string& xml, void* data, XML_StartElementHandler start,
                XML_EndElementHandler end, XML_CharacterDataHandler chars,
                const std::string& what) {
  XML_Parser p = XML_ParserCreate("UTF-8");
  XML_SetUserData(p, data);
  XML_SetElementHandler(p, start, end);
  if (chars) XML_SetCharacterDataHandler(p, chars);
  bool ok = XML_Parse(p, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(p);
  if (!ok) throw Error(ErrorKind::File, "Повреждённая книга Excel: " + what);
}

// Which cell formats (the index of cellXfs) show dates or times: built-in formats 14-22
// and 45-47, and custom codes with day, month, year, hour or second parts outside quotes
// and brackets. 1 a date (possibly with a time), 2 a time of day alone.
struct Styles {
  std::vector<int> xfKinds;
  std::map<int, int> customKinds;
  bool inCellXfs = false;
};

int kindOfCode(const std::string& code) {
  bool date = false, time = false;
  bool quoted = false;
  int bracket = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\\') {
      ++i;
      continue;
    }
    if (c == '[') ++bracket;
    if (c == ']') --bracket;
    if (bracket) continue;
    if (c == 'd' || c == 'y') date = true;
    if (c == 'm') date = true;
    if (c == 'h' || c == 's') time = true;
  }
  if (date && !time) return 1;
  if (time && code.find_first_of("dDyY") == std::string::npos) return 2;
  return date || time ? 1 : 0;
}

int kindOfFormat(int id, const Styles& s) {
  if ((id >= 14 && id <= 17) || id == 22) return 1;
  if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return 2;
  auto it = s.customKinds.find(id);
  return it == s.customKinds.end() ? 0 : it->second;
}

void XMLCALL stylesStart(void* data, const char* name, const char** atts) {
  auto* s = static_cast<Styles*>(data);
  std::string n = localName(name);
  if (n == "numFmt") {
    s->customKinds[std::atoi(attribute(atts, "numFmtId").c_str())] =
        kindOfCode(attribute(atts, "formatCode"));
  } else if (n == "cellXfs") {
    s->inCellXfs = true;
  } else if (n == "xf" && s->inCellXfs) {
    s->xfKinds.push_back(kindOfFormat(std::atoi(attribute(atts, "numFmtId").c_str()), *s));
  }
}

void XMLCALL stylesEnd(void* data, const char* name) {
  auto* s = static_cast<Styles*>(data);
  if (localName(name) == "cellXfs") s->inCellXfs = false;
}

// "C12": column 2 (0-based), row 12.
bool cellReference(const std::string& r, size_t& column, long long& row) {
  size_t i = 0;
  size_t col = 0;
  while (i < r.size() && std::isalpha(static_cast<unsigned char>(r[i])))
    col =
        col * 26 + static_cast<size_t>(std::toupper(static_cast<unsigned char>(r[i++])) - 'A' + 1);
  if (i == 0 || i == r.size()) return false;
  column = col - 1;
  row = std::atoll(r.c_str() + i);
  return row > 0;
}

db::Value serialValue(double serial, int kind) {
  double days = std::floor(serial);
  auto ticks = static_cast<std::int64_t>(
      std::llround((serial - days) * static_cast<double>(DateTime::kTicksPerDay)));
  if (ticks >= DateTime::kTicksPerDay) {
    days += 1;
    ticks -= DateTime::kTicksPerDay;
  }
  DateTime d(static_cast<std::int64_t>(days), ticks);
  if (kind == 2 && days == 0) return db::Value::time(d);
  return d.hasTime() ? db::Value::timestamp(d) : db::Value::date(d);
}

}  // namespace

struct XlsxReader::Parser {
  XML_Parser xml = nullptr;
  std::vector<std::string> shared;
  Styles styles;
  std::deque<Row>* out = nullptr;
  Row row;
  long long lastRow = 0;
  size_t nextColumn = 0;
  // The current cell.
  bool inCell = false, inValue = false;
  std::string type, value;
  int style = 0;
  size_t column = 0;
  long long dimensionRows = -1;

  ~Parser() {
    if (xml) XML_ParserFree(xml);
  }

  void endCell() {
    db::Value v;
    if (type == "s") {
      size_t i = static_cast<size_t>(std::atoll(value.c_str()));
      if (i < shared.size()) v = db::Value::text(shared[i]);
    } else if (type == "inlineStr" || type == "str" || type == "e") {
      v = db::Value::text(unescaped(value));
    } else if (type == "b") {
      v = db::Value::boolean(value == "1" || value == "true");
    } else if (!value.empty()) {
      double d = std::strtod(value.c_str(), nullptr);
      int kind = style >= 0 && static_cast<size_t>(style) < styles.xfKinds.size()
                     ? styles.xfKinds[static_cast<size_t>(style)]
                     : 0;
      v = kind ? serialValue(d, kind) : db::Value::real(d);
    }
    if (!v.isNull() || type == "inlineStr" || type == "s")
      row.cells.push_back({column, std::move(v)});
  }

  static void XMLCALL start(void* data, const char* name, const char** atts) {
    auto* p = static_cast<Parser*>(data);
    std::string n = localName(name);
    if (n == "row") {
      std::string r = attribute(atts, "r");
      p->row = Row{r.empty() ? p->lastRow + 1 : std::atoll(r.c_str()), {}};
      p->nextColumn = 0;
    } else if (n == "c") {
      p->inCell = true;
      p->type = attribute(atts, "t");
      p->style = std::atoi(attribute(atts, "s").c_str());
      p->value.clear();
      long long rowNumber = 0;
      if (!cellReference(attribute(atts, "r"), p->column, rowNumber)) p->column = p->nextColumn;
      p->nextColumn = p->column + 1;
    } else if (p->inCell && (n == "v" || n == "t")) {
      p->inValue = true;
    } else if (n == "rPh") {
      p->inValue = false;
    } else if (n == "dimension") {
      size_t col;
      long long last = 0;
      std::string ref = attribute(atts, "ref");
      size_t colon = ref.find(':');
      if (colon != std::string::npos && cellReference(ref.substr(colon + 1), col, last))
        p->dimensionRows = last;
    }
  }

  static void XMLCALL end(void* data, const char* name) {
    auto* p = static_cast<Parser*>(data);
    std::string n = localName(name);
    if (n == "v" || n == "t") {
      p->inValue = false;
    } else if (n == "c") {
      p->endCell();
      p->inCell = false;
    } else if (n == "row") {
      p->lastRow = p->row.number;
      p->out->push_back(std::move(p->row));
      p->row = Row{};
    }
  }

  static void XMLCALL chars(void* data, const char* s, int len) {
    auto* p = static_cast<Parser*>(data);
    if (p->inValue) p->value.append(s, static_cast<size_t>(len));
  }
};

XlsxReader::XlsxReader(const std::filesystem::path& file, bool header)
    : zip_(std::make_unique<ZipReader>(file)), parser_(std::make_unique<Parser>()), file_(file) {
  Parser& p = *parser_;
  TextCollector strings{"si", "t"};
  std::string sst = zip_->read("xl/sharedStrings.xml");
  if (!sst.empty()) parseWhole(sst, &strings, collectStart, collectEnd, collectText, "строки");
  p.shared = std::move(strings.items);
  std::string styles = zip_->read("xl/styles.xml");
  if (!styles.empty()) parseWhole(styles, &p.styles, stylesStart, stylesEnd, nullptr, "стили");
  std::string sheet = "xl/worksheets/sheet1.xml";
  if (!zip_->has(sheet)) {
    // The first sheet the workbook's relations name.
    std::string rels = zip_->read("xl/_rels/workbook.xml.rels");
    size_t at = rels.find("worksheets/");
    if (at == std::string::npos)
      throw Error(ErrorKind::File, "Файл " + file.string() + " не является книгой Excel (*.xlsx)");
    sheet = "xl/" + rels.substr(at, rels.find('"', at) - at);
  }
  if (!zip_->open(sheet))
    throw Error(ErrorKind::File, "Файл " + file.string() + " не является книгой Excel (*.xlsx)");
  p.xml = XML_ParserCreate("UTF-8");
  p.out = &rows_;
  XML_SetUserData(p.xml, &p);
  XML_SetElementHandler(p.xml, Parser::start, Parser::end);
  XML_SetCharacterDataHandler(p.xml, Parser::chars);
  if (header) {
    while (rows_.empty() && fill()) {
    }
    if (!rows_.empty()) {
      Row first = std::move(rows_.front());
      rows_.pop_front();
      for (const Cell& c : first.cells) {
        if (columns_.size() <= c.column) columns_.resize(c.column + 1);
        columns_[c.column] = c.value.text();
      }
      for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].empty()) columns_[i] = XlsxWriter::columnLetters(i);
    }
  }
  total_ = p.dimensionRows < 0 ? -1 : p.dimensionRows - (header ? 1 : 0);
}

XlsxReader::~XlsxReader() = default;

bool XlsxReader::fill() {
  if (finished_) return false;
  char buf[1 << 16];
  size_t n = zip_->readSome(buf, sizeof buf);
  bool last = n == 0;
  if (XML_Parse(parser_->xml, buf, static_cast<int>(n), last) != XML_STATUS_OK)
    throw Error(ErrorKind::File, "Повреждённая книга Excel " + file_.string() + ": " +
                                     XML_ErrorString(XML_GetErrorCode(parser_->xml)));
  if (last) {
    finished_ = true;
    zip_->closeEntry();
  }
  return true;
}

void XlsxReader::take(const Row& row) {
  size_t width = columns_.size();
  for (const Cell& c : row.cells)
    width = std::max(width, c.column + 1);
  for (size_t i = columns_.size(); i < width; ++i)
    columns_.push_back(XlsxWriter::columnLetters(i));
  values_.assign(columns_.size(), db::Value());
  for (const Cell& c : row.cells)
    values_[c.column] = c.value;
  line_ = row.number;
}

bool XlsxReader::next() {
  while (rows_.empty()) {
    if (!fill()) return false;
  }
  take(rows_.front());
  rows_.pop_front();
  return true;
}

}  // namespace klonar::formats
