#include "generation/DbfTable.h"

#include <shapefil.h>

#include <cstring>
#include <fstream>

#include "base/Error.h"
#include "base/Text.h"

namespace klonar::generation {
namespace {

// Code points of the DOS code page 866 bytes 0x80 to 0xFF.
constexpr char32_t kCp866[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

std::string fromCp866(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    char32_t c = b < 0x80 ? b : kCp866[b - 0x80];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool isDos866(const char* codePage) {
  if (!codePage) return false;
  std::string cp = text::upperAscii(text::trim(codePage));
  return cp == "LDID/38" || cp == "LDID/101" || cp == "866" || cp == "CP866" || cp == "IBM866" ||
         cp == "OEM 866";
}

// The library's own messages go nowhere: failures are reported by its return values.
void quietError(const char*) {}

std::uint32_t littleEndian(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint32_t bigEndian(const unsigned char* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

}  // namespace

// The memo file beside a table: blocks addressed by the numbers the memo fields hold.
// dBase III texts end at 0x1A; dBase IV blocks start with FF FF 08 00 and their length;
// FoxPro blocks with a type and a length (big-endian) after a header naming the block size.
class DbfTable::Memo {
 public:
  // The memo file of the table, any letter case of .dbt or .fpt; null when there is none.
  static std::unique_ptr<Memo> find(const std::filesystem::path& table) {
    std::error_code ec;
    std::string stem = table.stem().string();
    for (const auto& entry : std::filesystem::directory_iterator(table.parent_path(), ec)) {
      std::string name = entry.path().filename().string();
      bool dbt = text::sameText(name, stem + ".dbt"), fpt = text::sameText(name, stem + ".fpt");
      if (dbt || fpt) return std::unique_ptr<Memo>(new Memo(entry.path(), fpt));
    }
    return nullptr;
  }

  // The text of the memo in block `block`.
  std::string read(std::uint32_t block) {
    std::string out;
    unsigned char head[8] = {};
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(block) * blockSize_);
    if (!in_.read(reinterpret_cast<char*>(head), 8)) return out;
    if (foxPro_ || (head[0] == 0xFF && head[1] == 0xFF && head[2] == 0x08 && head[3] == 0x00)) {
      std::uint32_t length = foxPro_ ? bigEndian(head + 4) : littleEndian(head + 4) - 8;
      if (length > (1u << 30)) return out;
      out.resize(length);
      in_.read(out.data(), static_cast<std::streamsize>(length));
      out.resize(static_cast<size_t>(in_.gcount()));
      return out;
    }
    out.assign(reinterpret_cast<char*>(head), 8);
    char buf[512];
    for (;;) {
      size_t end = out.find('');
      if (end != std::string::npos) {
        out.resize(end);
        return out;
      }
      in_.read(buf, sizeof buf);
      if (in_.gcount() <= 0) return out;
      out.append(buf, static_cast<size_t>(in_.gcount()));
    }
  }

 private:
  Memo(const std::filesystem::path& file, bool foxPro)
      : in_(file, std::ios::binary), foxPro_(foxPro) {
    unsigned char header[24] = {};
    in_.read(reinterpret_cast<char*>(header), sizeof header);
    std::uint32_t size = foxPro_ ? (header[6] << 8) | header[7] : header[20] | (header[21] << 8);
    if (size > 0) blockSize_ = size;
  }

  std::ifstream in_;
  bool foxPro_;
  std::uint32_t blockSize_ = 512;
};

struct DbfTable::Handle {
  DBFHandle h = nullptr;
  ~Handle() {
    if (h) DBFClose(h);
  }
};

DbfTable::DbfTable(const std::filesystem::path& file) : handle_(std::make_unique<Handle>()) {
  SAHooks hooks;
  SASetupDefaultHooks(&hooks);
  hooks.Error = quietError;
  handle_->h = DBFOpenLL(file.string().c_str(), "rb", &hooks);
  if (!handle_->h) throw Error(ErrorKind::Database, "Не удаётся открыть таблицу " + file.string());
  DBFHandle h = handle_->h;
  dos866_ = isDos866(DBFGetCodePage(h));
  const char* codePage = DBFGetCodePage(h);
  std::string cp = codePage ? text::upperAscii(text::trim(codePage)) : "";
  utf8_ = cp == "UTF-8" || cp == "UTF8";
  records_ = DBFGetRecordCount(h);
  db::Encoding enc = dos866_ || utf8_ ? db::Encoding::Utf8 : db::Encoding::Cp1251;
  for (int i = 0; i < DBFGetFieldCount(h); ++i) {
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    int width = 0, decimals = 0;
    DBFGetFieldInfo(h, i, name, &width, &decimals);
    char type = DBFGetNativeFieldType(h, i);
    db::ColumnInfo c;
    c.name = dos866_ ? fromCp866(name) : utf8_ ? std::string(name) : text::fromCp1251(name);
    c.size = width;
    c.encoding = enc;
    switch (type) {
      case 'N':
        c.type = decimals > 0 ? db::FieldType::Numeric
                 : width <= 9 ? db::FieldType::Integer
                              : db::FieldType::BigInt;
        c.scale = -decimals;
        c.size = decimals > 0 ? 8 : width <= 9 ? 4 : 8;
        break;
      case 'F':
        c.type = db::FieldType::Double;
        c.size = 8;
        break;
      case 'D':
        c.type = db::FieldType::Date;
        break;
      case 'L':
        c.type = db::FieldType::Boolean;
        break;
      case 'M':
        c.type = db::FieldType::TextBlob;
        c.size = 0;
        if (!memo_) memo_ = Memo::find(file);
        if (!memo_)
          throw Error(ErrorKind::Database, "Нет файла примечаний таблицы " + file.string());
        break;
      default:
        c.type = db::FieldType::VarChar;
        break;
    }
    fields_.push_back(c);
    types_.push_back(type);
  }
  first();
}

DbfTable::~DbfTable() = default;

long long DbfTable::recordCount() const {
  long long n = 0;
  for (int r = 0; r < records_; ++r)
    if (!DBFIsRecordDeleted(handle_->h, r)) ++n;
  return n;
}

void DbfTable::seek(int record) {
  while (record < records_ && DBFIsRecordDeleted(handle_->h, record))
    ++record;
  current_ = record;
  eof_ = record >= records_;
  row_.assign(fields_.size(), db::Value());
  if (eof_) return;
  for (int f = 0; f < fieldCount(); ++f)
    row_[static_cast<size_t>(f)] = read(record, f);
}

void DbfTable::first() {
  seek(0);
}

void DbfTable::next() {
  if (!eof_) seek(current_ + 1);
}

db::Value DbfTable::read(int record, int f) const {
  DBFHandle h = handle_->h;
  if (DBFIsAttributeNULL(h, record, f)) return db::Value();
  const char* s = DBFReadStringAttribute(h, record, f);
  std::string raw = s ? s : "";
  const db::ColumnInfo& c = fields_[static_cast<size_t>(f)];
  std::string t = text::trim(raw);
  switch (types_[static_cast<size_t>(f)]) {
    case 'N': {
      if (t.empty()) return db::Value();
      db::Value v = db::Value::text(t);
      try {
        return db::Value::integer(v.toScaled(c.scale), c.scale);
      } catch (const Error&) {
        return v;
      }
    }
    case 'F': {
      if (t.empty()) return db::Value();
      return db::Value::real(DBFReadDoubleAttribute(h, record, f));
    }
    case 'D': {
      if (t.size() != 8) return db::Value();
      int y = static_cast<int>(text::toIntDef(t.substr(0, 4), 0));
      int m = static_cast<int>(text::toIntDef(t.substr(4, 2), 0));
      int d = static_cast<int>(text::toIntDef(t.substr(6, 2), 0));
      if (y < 1 || m < 1 || m > 12 || d < 1 || d > DateTime::daysInMonth(y, m)) return db::Value();
      return db::Value::date(DateTime::fromCivil(y, m, d));
    }
    case 'L': {
      char l = t.empty() ? '?' : t[0];
      if (std::strchr("TtYy", l)) return db::Value::boolean(true);
      if (std::strchr("FfNn", l)) return db::Value::boolean(false);
      return db::Value();
    }
    case 'M': {
      long long block = 0;
      if (t.empty() || !text::parseInt(t, block) || block <= 0) return db::Value();
      std::string memo = memo_->read(static_cast<std::uint32_t>(block));
      if (utf8_) return db::Value::blob(std::move(memo), db::Encoding::Utf8);
      return dos866_ ? db::Value::blob(fromCp866(memo), db::Encoding::Utf8)
                     : db::Value::blob(std::move(memo), db::Encoding::Cp1251);
    }
    default:
      if (utf8_) return db::Value::bytes(raw, db::Encoding::Utf8);
      return dos866_ ? db::Value::text(fromCp866(raw))
                     : db::Value::bytes(raw, db::Encoding::Cp1251);
  }
}

}  // namespace klonar::generation
