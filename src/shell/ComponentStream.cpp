#include "shell/ComponentStream.h"

#include <cctype>

#include "base/Error.h"
#include "base/Text.h"

namespace klonar::shell {

namespace {

Error bad(const std::string& what) {
  return Error(ErrorKind::Convert, "Неверный формат потока компонента: " + what);
}

// --- text form -------------------------------------------------------------------------

using text::appendUtf8;
using text::codePoints;

std::string quotedText(std::string_view utf8) {
  std::string out;
  bool open = false;
  for (char32_t cp : codePoints(utf8)) {
    if (cp >= 32 && cp < 127) {
      if (!open) out += '\'';
      open = true;
      if (cp == '\'') out += '\'';
      out += static_cast<char>(cp);
    } else {
      if (open) out += '\'';
      open = false;
      out += '#' + std::to_string(static_cast<unsigned>(cp));
    }
  }
  if (open) out += '\'';
  if (out.empty()) out = "''";
  return out;
}

void writeProperties(std::string& out, const std::vector<FormProperty>& props, int level);

void writeValue(std::string& out, const FormValue& v, int level) {
  std::string pad(level * 2, ' ');
  switch (v.kind) {
    case FormValue::Kind::Integer:
      out += std::to_string(v.integer);
      break;
    case FormValue::Kind::String:
      out += quotedText(v.text);
      break;
    case FormValue::Kind::Ident:
      out += v.text;
      break;
    case FormValue::Kind::Boolean:
      out += v.boolean ? "True" : "False";
      break;
    case FormValue::Kind::Collection:
      out += "<";
      for (const auto& item : v.items) {
        out += "\r\n" + pad + "  item\r\n";
        writeProperties(out, item, level + 2);
        out += pad + "  end";
      }
      out += ">";
      break;
  }
}

void writeProperties(std::string& out, const std::vector<FormProperty>& props, int level) {
  std::string pad(level * 2, ' ');
  for (const FormProperty& p : props) {
    out += pad + p.name + " = ";
    writeValue(out, p.value, level);
    out += "\r\n";
  }
}

class TextReader {
 public:
  explicit TextReader(std::string_view s) : s_(s) {}

  FormObject object() {
    FormObject o;
    if (!text::sameText(word(), "object")) throw bad("нет слова object");
    o.name = word();
    skipBlanks();
    if (peek() == ':') {
      ++i_;
      o.className = word();
    } else {
      o.className = o.name;
      o.name.clear();
    }
    o.properties = properties("end");
    return o;
  }

 private:
  std::vector<FormProperty> properties(const char* endWord) {
    std::vector<FormProperty> props;
    for (;;) {
      std::string w = word();
      if (w.empty()) throw bad("нет end");
      if (text::sameText(w, endWord)) return props;
      if (text::sameText(w, "object")) throw bad("вложенные компоненты не поддерживаются");
      skipBlanks();
      if (peek() != '=') throw bad("нет знака = после " + w);
      ++i_;
      props.push_back({w, value()});
    }
  }

  FormValue value() {
    skipBlanks();
    FormValue v;
    char c = peek();
    if (c == '\'' || c == '#') {
      v.kind = FormValue::Kind::String;
      v.text = stringValue();
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      size_t start = i_++;
      while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_])))
        ++i_;
      long long n = 0;
      if (!text::parseInt(s_.substr(start, i_ - start), n)) throw bad("число");
      v.integer = n;
    } else if (c == '<') {
      ++i_;
      v.kind = FormValue::Kind::Collection;
      for (;;) {
        skipBlanks();
        if (peek() == '>') {
          ++i_;
          break;
        }
        if (!text::sameText(word(), "item")) throw bad("нет item");
        v.items.push_back(properties("end"));
      }
    } else {
      std::string w = word();
      if (w.empty()) throw bad("нет значения");
      if (text::sameText(w, "True") || text::sameText(w, "False")) {
        v.kind = FormValue::Kind::Boolean;
        v.boolean = text::sameText(w, "True");
      } else {
        v.kind = FormValue::Kind::Ident;
        v.text = w;
      }
    }
    return v;
  }

  std::string stringValue() {
    std::string out;
    for (;;) {
      char c = peek();
      if (c == '\'') {
        ++i_;
        for (;;) {
          if (i_ >= s_.size()) throw bad("незакрытая строка");
          if (s_[i_] == '\'') {
            if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
              out += '\'';
              i_ += 2;
              continue;
            }
            ++i_;
            break;
          }
          out += s_[i_++];
        }
      } else if (c == '#') {
        ++i_;
        size_t start = i_;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_])))
          ++i_;
        long long code = 0;
        if (!text::parseInt(s_.substr(start, i_ - start), code) || code < 0 || code > 0x10FFFF)
          throw bad("код символа");
        appendUtf8(out, static_cast<char32_t>(code));
      } else {
        return out;
      }
    }
  }

  void skipBlanks() {
    while (i_ < s_.size() && static_cast<unsigned char>(s_[i_]) <= ' ')
      ++i_;
  }
  char peek() {
    skipBlanks();
    return i_ < s_.size() ? s_[i_] : '\0';
  }
  std::string word() {
    skipBlanks();
    size_t start = i_;
    while (i_ < s_.size() &&
           (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_' || s_[i_] == '.'))
      ++i_;
    return std::string(s_.substr(start, i_ - start));
  }

  std::string_view s_;
  size_t i_ = 0;
};

// --- binary form -----------------------------------------------------------------------

enum : unsigned char {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaCollection = 14,
  vaInt64 = 19,
  vaUTF8String = 20,
};

void shortString(std::string& out, std::string_view s) {
  if (s.size() > 255) throw bad("слишком длинное имя");
  out += static_cast<char>(s.size());
  out += s;
}

void le(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void writeBinaryProperties(std::string& out, const std::vector<FormProperty>& props);

void writeBinaryValue(std::string& out, const FormValue& v) {
  switch (v.kind) {
    case FormValue::Kind::Integer:
      if (v.integer >= -128 && v.integer <= 127) {
        out += static_cast<char>(vaInt8);
        le(out, static_cast<std::uint64_t>(v.integer), 1);
      } else if (v.integer >= -32768 && v.integer <= 32767) {
        out += static_cast<char>(vaInt16);
        le(out, static_cast<std::uint64_t>(v.integer), 2);
      } else if (v.integer >= INT32_MIN && v.integer <= INT32_MAX) {
        out += static_cast<char>(vaInt32);
        le(out, static_cast<std::uint64_t>(v.integer), 4);
      } else {
        out += static_cast<char>(vaInt64);
        le(out, static_cast<std::uint64_t>(v.integer), 8);
      }
      break;
    case FormValue::Kind::String:
      out += static_cast<char>(vaUTF8String);
      le(out, v.text.size(), 4);
      out += v.text;
      break;
    case FormValue::Kind::Ident:
      out += static_cast<char>(vaIdent);
      shortString(out, v.text);
      break;
    case FormValue::Kind::Boolean:
      out += static_cast<char>(v.boolean ? vaTrue : vaFalse);
      break;
    case FormValue::Kind::Collection:
      out += static_cast<char>(vaCollection);
      for (const auto& item : v.items) {
        out += static_cast<char>(vaList);
        writeBinaryProperties(out, item);
      }
      out += static_cast<char>(vaNull);
      break;
  }
}

void writeBinaryProperties(std::string& out, const std::vector<FormProperty>& props) {
  for (const FormProperty& p : props) {
    shortString(out, p.name);
    writeBinaryValue(out, p.value);
  }
  out += static_cast<char>(vaNull);
}

class BinaryReader {
 public:
  explicit BinaryReader(std::string_view s) : s_(s) {}

  FormObject object() {
    if (s_.substr(0, 4) != "TPF0") throw bad("нет подписи TPF0");
    i_ = 4;
    FormObject o;
    o.className = shortString();
    o.name = shortString();
    o.properties = properties();
    return o;
  }

 private:
  unsigned char byte() {
    if (i_ >= s_.size()) throw bad("поток обрывается");
    return static_cast<unsigned char>(s_[i_++]);
  }
  std::int64_t integer(int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
      v |= static_cast<std::uint64_t>(byte()) << (8 * i);
    if (bytes < 8 && (v >> (8 * bytes - 1)) & 1) v |= ~0ULL << (8 * bytes);
    return static_cast<std::int64_t>(v);
  }
  std::string shortString() {
    size_t n = byte();
    if (i_ + n > s_.size()) throw bad("поток обрывается");
    std::string out(s_.substr(i_, n));
    i_ += n;
    return out;
  }
  std::vector<FormProperty> properties() {
    std::vector<FormProperty> props;
    for (;;) {
      if (i_ >= s_.size()) throw bad("поток обрывается");
      if (s_[i_] == 0) {
        ++i_;
        return props;
      }
      std::string name = shortString();
      props.push_back({name, value()});
    }
  }
  FormValue value() {
    FormValue v;
    unsigned char type = byte();
    switch (type) {
      case vaInt8:
        v.integer = integer(1);
        break;
      case vaInt16:
        v.integer = integer(2);
        break;
      case vaInt32:
        v.integer = integer(4);
        break;
      case vaInt64:
        v.integer = integer(8);
        break;
      case vaIdent:
        v.kind = FormValue::Kind::Ident;
        v.text = shortString();
        break;
      case vaFalse:
      case vaTrue:
        v.kind = FormValue::Kind::Boolean;
        v.boolean = type == vaTrue;
        break;
      case vaUTF8String: {
        std::int64_t n = integer(4);
        if (n < 0 || i_ + static_cast<size_t>(n) > s_.size()) throw bad("поток обрывается");
        v.kind = FormValue::Kind::String;
        v.text = std::string(s_.substr(i_, static_cast<size_t>(n)));
        i_ += static_cast<size_t>(n);
        break;
      }
      case vaCollection:
        v.kind = FormValue::Kind::Collection;
        for (;;) {
          unsigned char mark = byte();
          if (mark == vaNull) break;
          if (mark != vaList) throw bad("элемент коллекции");
          v.items.push_back(properties());
        }
        break;
      default:
        throw bad("неизвестный тип значения " + std::to_string(type));
    }
    return v;
  }

  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

const FormProperty* FormObject::find(std::string_view n) const {
  for (const FormProperty& p : properties)
    if (text::sameText(p.name, n)) return &p;
  return nullptr;
}

std::string ComponentStream::toText(const FormObject& object) {
  std::string out = "object " + object.name + ": " + object.className + "\r\n";
  writeProperties(out, object.properties, 1);
  out += "end\r\n";
  return out;
}

std::string ComponentStream::toBinary(const FormObject& object) {
  std::string out = "TPF0";
  shortString(out, object.className);
  shortString(out, object.name);
  writeBinaryProperties(out, object.properties);
  out += static_cast<char>(vaNull);
  return out;
}

FormObject ComponentStream::fromText(std::string_view t) {
  return TextReader(t).object();
}

FormObject ComponentStream::fromBinary(std::string_view bytes) {
  return BinaryReader(bytes).object();
}

bool ComponentStream::isText(std::string_view bytes) {
  return bytes.size() >= 6 && text::sameText(bytes.substr(0, 6), "object");
}

FormObject ComponentStream::read(std::string_view bytes) {
  return isText(bytes) ? fromText(bytes) : fromBinary(bytes);
}

}  // namespace klonar::shell
