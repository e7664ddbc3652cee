#include "framework/XmlList.h"

#include <algorithm>
#include <optional>

namespace klonar::framework::xml {
namespace {

constexpr std::string_view kHeader = "<?xml version = \"1.0\"?>";
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kCdata = "<![CDATA[";

// The name up to "Collection" (or the whole name), without a leading "T".
std::string baseName(std::string_view className) {
  if (!className.empty() && className[0] == 'T') className.remove_prefix(1);
  size_t c = className.find("Collection");
  return std::string(className.substr(0, c));
}

bool escaped(unsigned char code) {
  return code <= 31 || (code >= 34 && code <= 43) || code == 60 || (code >= 62 && code <= 64) ||
         code == 94 || code == 96 || (code >= 123 && code <= 191);
}

size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// An XML entity or character reference at the start of s ("&amp;", "&#36;", "&#x20AC;"):
// its code point and length. Two hex digits are not read here: the form of our own
// references, which name a Windows-1251 code.
bool readReference(std::string_view s, char32_t& c, size_t& length) {
  size_t end = s.find(';');
  if (end == std::string_view::npos || end > 12) return false;
  std::string_view body = s.substr(1, end - 1);
  length = end + 1;
  static const std::pair<const char*, char32_t> kEntities[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [name, code] : kEntities)
    if (body == name) {
      c = code;
      return true;
    }
  if (body.size() < 2 || body[0] != '#') return false;
  bool hex = body[1] == 'x' || body[1] == 'X';
  std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty()) return false;
  unsigned long v = 0;
  for (char d : digits) {
    int n = hex ? hexDigit(d) : (d >= '0' && d <= '9' ? d - '0' : -1);
    if (n < 0) return false;
    v = v * (hex ? 16 : 10) + static_cast<unsigned long>(n);
  }
  if (v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
  c = static_cast<char32_t>(v);
  return true;
}

bool nameLess(const Element& a, const Element& b) {
  return text::upperAscii(a.name) < text::upperAscii(b.name);
}

void writeElements(std::string& out, std::vector<Element> elements) {
  std::stable_sort(elements.begin(), elements.end(), nameLess);
  for (const Element& e : elements) {
    out += "<" + e.name + ">" + escape(e.value) + "</" + e.name + ">";
    out += kCrLf;
  }
}

// A tag of the text: its name and where it ends.
struct Tag {
  std::string name;
  bool closing = false;
  bool selfClosing = false;
  size_t end = 0;  // just after ">"
};

bool isNameEnd(char c) {
  return c == '>' || c == '/' || static_cast<unsigned char>(c) <= 32;
}

// Reads the tag that starts at the "<" at pos. Declarations, comments and processing
// instructions give an empty name. Nothing when the text ends inside the tag.
std::optional<Tag> readTag(std::string_view s, size_t pos) {
  Tag t;
  if (s.substr(pos, 4) == "<!--") {
    size_t e = s.find("-->", pos + 4);
    if (e == std::string_view::npos) return std::nullopt;
    t.end = e + 3;
    return t;
  }
  size_t gt = s.find('>', pos);
  if (gt == std::string_view::npos) return std::nullopt;
  t.end = gt + 1;
  size_t i = pos + 1;
  if (i < s.size() && (s[i] == '?' || s[i] == '!')) return t;
  if (i < s.size() && s[i] == '/') {
    t.closing = true;
    ++i;
  }
  size_t start = i;
  while (i < gt && !isNameEnd(s[i]))
    ++i;
  t.name = std::string(s.substr(start, i - start));
  t.selfClosing = !t.closing && gt > pos && s[gt - 1] == '/';
  return t;
}

// Position of the closing tag of name (ignoring case) from pos, and where it ends.
std::optional<std::pair<size_t, size_t>> findClosing(std::string_view s, std::string_view name,
                                                     size_t pos) {
  for (size_t i = s.find("</", pos); i != std::string_view::npos; i = s.find("</", i + 2)) {
    auto t = readTag(s, i);
    if (!t) return std::nullopt;
    if (text::sameText(t->name, name)) return std::make_pair(i, t->end);
  }
  return std::nullopt;
}

// Reads the elements from pos up to the closing tag of parent. Returns where reading
// stopped (after parent's closing tag) or nothing when the text ends first. Elements named
// entryName (when given) are read as entries.
std::optional<size_t> readElements(std::string_view s, size_t pos, std::string_view parent,
                                   std::string_view entryName, std::vector<Element>& elements,
                                   std::vector<std::vector<Element>>* entries) {
  while (true) {
    size_t lt = s.find('<', pos);
    if (lt == std::string_view::npos) return std::nullopt;
    auto tag = readTag(s, lt);
    if (!tag) return std::nullopt;
    pos = tag->end;
    if (tag->name.empty()) continue;
    if (tag->closing) {
      if (text::sameText(tag->name, parent)) return pos;
      continue;  // a stray closing tag
    }
    if (tag->selfClosing) {
      if (entries && text::sameText(tag->name, entryName)) {
        entries->emplace_back();
      } else {
        elements.push_back({tag->name, ""});
      }
      continue;
    }
    if (entries && text::sameText(tag->name, entryName)) {
      std::vector<Element> entry;
      auto after = readElements(s, pos, tag->name, {}, entry, nullptr);
      if (!after) return std::nullopt;
      entries->push_back(std::move(entry));
      pos = *after;
      continue;
    }
    auto closing = findClosing(s, tag->name, pos);
    if (!closing) return std::nullopt;
    elements.push_back({tag->name, unescape(s.substr(pos, closing->first - pos))});
    pos = closing->second;
  }
}

}  // namespace

std::string rootElementName(std::string_view listClassName) {
  return baseName(listClassName) + "-list";
}

std::string entryElementName(std::string_view itemClassName) {
  return baseName(itemClassName);
}

std::string escape(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    size_t n = std::min(utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    std::string_view ch = utf8.substr(i, n);
    i += n;
    std::string cp = text::toCp1251(ch);
    unsigned char code = cp.empty() ? '?' : static_cast<unsigned char>(cp[0]);
    if (escaped(code)) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "&#x";
      out += kHex[code >> 4];
      out += kHex[code & 15];
      out += ';';
    } else {
      out += ch;
    }
  }
  return out;
}

std::string unescape(std::string_view written) {
  std::string v = text::trim(written);
  if (text::startsWith(v, kCdata)) {
    v.erase(0, kCdata.size());
    v.erase(v.size() - std::min<size_t>(3, v.size()));
    return v;
  }
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '&' && i + 5 < v.size() && v[i + 1] == '#' && v[i + 2] == 'x' && v[i + 5] == ';') {
      int hi = hexDigit(v[i + 3]), lo = hexDigit(v[i + 4]);
      if (hi >= 0 && lo >= 0) {
        out += text::fromCp1251(std::string(1, static_cast<char>(hi * 16 + lo)));
        i += 5;
        continue;
      }
    }
    if (v[i] == '&') {
      // The entities and character references of XML, as other writers put them.
      size_t length = 0;
      char32_t c = 0;
      if (readReference(std::string_view(v).substr(i), c, length)) {
        text::appendUtf8(out, c);
        i += length - 1;
        continue;
      }
    }
    out += v[i];
  }
  return out;
}

std::string writeContent(std::string_view rootName, std::string_view entryName,
                         const ListContent& content) {
  std::string out(kHeader);
  out += "<" + std::string(rootName) + ">";
  writeElements(out, content.own);
  for (const auto& entry : content.entries) {
    out += "<" + std::string(entryName) + ">";
    writeElements(out, entry);
    out += "</" + std::string(entryName) + ">";
    out += kCrLf;
  }
  out += "</" + std::string(rootName) + ">";
  return out;
}

ListContent readContent(std::string_view rootName, std::string_view entryName,
                        std::string_view utf8) {
  ListContent content;
  for (size_t lt = utf8.find('<'); lt != std::string_view::npos; lt = utf8.find('<', lt + 1)) {
    auto tag = readTag(utf8, lt);
    if (!tag) break;
    if (tag->closing || !text::sameText(tag->name, rootName)) continue;
    if (!tag->selfClosing)
      readElements(utf8, tag->end, tag->name, entryName, content.own, &content.entries);
    break;
  }
  return content;
}

}  // namespace klonar::framework::xml
