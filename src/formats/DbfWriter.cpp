#include "formats/DbfWriter.h"

#include <shapefil.h>

#include <algorithm>
#include <cstring>

#include "base/Error.h"
#include "base/Text.h"
#include "formats/CellText.h"
#include "formats/TextEncoding.h"

namespace klonar::formats {

namespace {

constexpr int kMaxC = 254;

std::filesystem::path beside(const std::filesystem::path& file, const char* extension) {
  std::filesystem::path p = file;
  return p.replace_extension(extension);
}

std::string rightAligned(const std::string& s, int width) {
  return s.size() >= static_cast<size_t>(width) ? s : std::string(width - s.size(), ' ') + s;
}

// unscaled * 10^scale with exactly -scale decimals.
std::string fixedDecimals(const db::Value& v, int scale) {
  std::int64_t n = v.toScaled(scale);
  bool neg = n < 0;
  std::string digits = std::to_string(neg ? -static_cast<unsigned long long>(n)
                                          : static_cast<unsigned long long>(n));
  int d = -scale;
  if (d > 0) {
    if (digits.size() <= static_cast<size_t>(d)) digits.insert(0, d + 1 - digits.size(), '0');
    digits.insert(digits.size() - d, ".");
  }
  return (neg ? "-" : "") + digits;
}

void quietError(const char*) {}

}  // namespace

struct DbfWriter::Handle {
  DBFHandle h = nullptr;
  ~Handle() {
    if (h) DBFClose(h);
  }
};

DbfWriter::DbfWriter(const std::filesystem::path& file, const ExportOptions& options)
    : file_(file), options_(options), handle_(std::make_unique<Handle>()) {}

DbfWriter::~DbfWriter() = default;

void DbfWriter::fail(const std::string& what) const {
  throw Error(ErrorKind::File, "Не удаётся записать файл " + file_.string() + ": " + what);
}

std::vector<std::filesystem::path> DbfWriter::sideFiles() const {
  std::vector<std::filesystem::path> out;
  if (hasMemo_) out.push_back(beside(file_, ".dbt"));
  if (options_.utf8) out.push_back(beside(file_, ".cpg"));
  return out;
}

void DbfWriter::begin(const std::vector<ExportColumn>& columns) {
  if (columns.size() > 255)
    throw Error(ErrorKind::Convert, "Таблица dBase вмещает не более 255 полей, а столбцов " +
                                        std::to_string(columns.size()) + ". Файл не записан");
  SAHooks hooks;
  SASetupDefaultHooks(&hooks);
  hooks.Error = quietError;
  handle_->h = DBFCreateLL(file_.c_str(), options_.utf8 ? "UTF-8" : "LDID/201", &hooks);
  if (!handle_->h) fail("не удаётся создать таблицу");
  columns_ = columns;
  std::vector<std::string> used;
  for (const ExportColumn& c : columns) {
    using T = db::FieldType;
    char type = 'C';
    int width = 0, decimals = 0;
    int bytesPerChar = options_.utf8 ? 4 : 1;
    switch (c.info.type) {
      case T::SmallInt:
        type = 'N', width = 6;
        break;
      case T::Integer:
        type = 'N', width = 11;
        break;
      case T::BigInt:
        type = 'N', width = 20;
        break;
      case T::Float:
      case T::Double:
        type = 'F', width = 24, decimals = 15;
        break;
      case T::Numeric:
        // An exact number of eight bytes in dialect 1 is held as a double (precision over
        // 9): a double here too, so that no digit of it is rounded to the scale.
        if (c.info.size == 8 && options_.dialect < 3) {
          type = 'F', width = 24, decimals = 15;
        } else {
          type = 'N', width = 20, decimals = -c.info.scale;
        }
        break;
      case T::Date:
        type = 'D', width = 8;
        break;
      case T::Timestamp:
        width = 24;
        break;
      case T::Time:
        width = 13;
        break;
      case T::Boolean:
        type = 'L', width = 1;
        break;
      case T::Char:
      case T::VarChar:
        width = c.info.size * bytesPerChar;
        if (width > kMaxC || width <= 0) type = 'M', width = 10;
        break;
      default:
        type = 'M', width = 10;
    }
    if (type == 'M') hasMemo_ = true;
    std::string name = encodeText(c.name, options_.utf8, "имя столбца " + c.name);
    name = name.substr(0, 10);
    for (int n = 1;
         std::find_if(used.begin(), used.end(),
                      [&](const std::string& u) { return text::sameText(u, name); }) != used.end();
         ++n) {
      std::string suffix = "~" + std::to_string(n);
      name = name.substr(0, 10 - suffix.size()) + suffix;
    }
    used.push_back(name);
    if (DBFAddNativeFieldType(handle_->h, name.c_str(), type, width, decimals) < 0)
      fail("не удаётся добавить поле " + c.name);
    types_.push_back(type);
    widths_.push_back(width);
    decimals_.push_back(decimals);
  }
  if (hasMemo_) {
    memo_.open(beside(file_, ".dbt"), std::ios::binary | std::ios::trunc);
    if (!memo_) fail("не удаётся создать файл примечаний");
    memo_ << std::string(512, '\0');
  }
}

std::string DbfWriter::memo(const std::string& bytes) {
  if (bytes.empty()) return {};
  std::uint32_t block = nextBlock_;
  std::string data = bytes + "\x1A\x1A";
  size_t blocks = (data.size() + 511) / 512;
  data.resize(blocks * 512, '\0');
  memo_ << data;
  if (!memo_) fail("ошибка записи файла примечаний (нет места на диске?)");
  nextBlock_ += static_cast<std::uint32_t>(blocks);
  return std::to_string(block);
}

void DbfWriter::row(const std::vector<db::Value>& values) {
  DBFHandle h = handle_->h;
  int record = rows_++;
  for (size_t c = 0; c < values.size() && c < types_.size(); ++c) {
    const db::Value& v = values[c];
    int f = static_cast<int>(c);
    std::string place = cellPlace(rows_, columns_[c].title);
    if (v.isNull()) {
      if (!DBFWriteNULLAttribute(h, record, f)) fail("ошибка записи");
      continue;
    }
    std::string out;
    switch (types_[c]) {
      case 'N':
        out = rightAligned(v.kind() == db::Value::Kind::Float ? shortestDouble(v.toDouble())
                                                              : fixedDecimals(v, -decimals_[c]),
                           widths_[c]);
        break;
      case 'F':
        out = rightAligned(shortestDouble(v.toDouble()), widths_[c]);
        break;
      case 'D': {
        DateTime d = v.toDateTime();
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year(), d.month(), d.day());
        out = buf;
        break;
      }
      case 'L':
        out = v.toBool() ? "T" : "F";
        break;
      case 'M':
        out = rightAligned(
            memo(v.encoding() == db::Encoding::Binary ? v.raw()
                                                      : encodeText(v.text(), options_.utf8, place)),
            widths_[c]);
        break;
      default:
        out = encodeText(cellText(v), options_.utf8, place);
    }
    if (out.size() > static_cast<size_t>(widths_[c]))
      throw Error(ErrorKind::Convert, "Значение (" + place +
                                          ") не помещается в поле dBase шириной " +
                                          std::to_string(widths_[c]) + ". Файл не записан");
    if (!DBFWriteAttributeDirectly(h, record, f, out.data()))
      fail("ошибка записи (нет места на диске?)");
  }
  for (size_t c = values.size(); c < types_.size(); ++c)
    DBFWriteNULLAttribute(h, record, static_cast<int>(c));
}

void DbfWriter::finish() {
  if (handle_->h) {
    DBFClose(handle_->h);
    handle_->h = nullptr;
  }
  if (hasMemo_) {
    // The memo file's header names the next free block; the table's version byte says it
    // has a memo file (dBase III: 0x83).
    memo_.seekp(0);
    char next[4] = {
        static_cast<char>(nextBlock_ & 0xFF), static_cast<char>((nextBlock_ >> 8) & 0xFF),
        static_cast<char>((nextBlock_ >> 16) & 0xFF), static_cast<char>((nextBlock_ >> 24) & 0xFF)};
    memo_.write(next, 4);
    memo_.close();
    if (!memo_) fail("ошибка записи файла примечаний");
    std::fstream table(file_, std::ios::binary | std::ios::in | std::ios::out);
    table.put('\x83');
    if (!table) fail("ошибка записи");
  }
}

}  // namespace klonar::formats
