#include "formats/XlsWorkbook.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>

#include "base/Error.h"
#include "base/Text.h"

namespace klonar::formats {

namespace {

void u8(std::string& s, unsigned v) {
  s.push_back(static_cast<char>(v & 0xFF));
}
void u16(std::string& s, unsigned v) {
  u8(s, v);
  u8(s, v >> 8);
}
void u32(std::string& s, std::uint32_t v) {
  u16(s, v & 0xFFFF);
  u16(s, v >> 16);
}
void f64(std::string& s, double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, 8);
  u32(s, static_cast<std::uint32_t>(bits));
  u32(s, static_cast<std::uint32_t>(bits >> 32));
}

std::u16string utf16(std::string_view s) {
  return text::toUtf16(s);
}

void record(std::string& out, unsigned id, const std::string& data) {
  u16(out, id);
  u16(out, static_cast<unsigned>(data.size()));
  out += data;
}

// A string as BIFF8 writes it: characters (16 or 8 bit count), flags 1 (UTF-16), units.
std::string unicodeString(const std::u16string& s, bool shortCount) {
  std::string d;
  if (shortCount)
    u8(d, static_cast<unsigned>(s.size()));
  else
    u16(d, static_cast<unsigned>(s.size()));
  u8(d, 1);
  for (char16_t c : s)
    u16(d, c);
  return d;
}

constexpr size_t kMaxRecord = 8224;

std::string bof(unsigned type) {
  std::string d;
  u16(d, 0x0600);
  u16(d, type);
  u16(d, 0x0DBB);
  u16(d, 0x07CC);
  u32(d, 0);
  u32(d, 0x00000006);
  return d;
}

std::string font() {
  std::string d;
  u16(d, 200);     // 10 points
  u16(d, 0);       // no attributes
  u16(d, 0x7FFF);  // automatic colour
  u16(d, 400);     // normal weight
  u16(d, 0);
  u8(d, 0);
  u8(d, 0);
  u8(d, 204);  // Cyrillic character set
  u8(d, 0);
  d += unicodeString(utf16("Arial"), true);
  return d;
}

// A style XF, or a cell XF of the given number format (0: general).
std::string xf(bool style, unsigned numberFormat = 0) {
  std::string d;
  u16(d, 0);                        // font
  u16(d, numberFormat);             // number format
  u16(d, style ? 0xFFF5 : 0x0001);  // style XF / cell XF of parent 0, locked
  u8(d, 0x20);                      // general, bottom aligned
  u8(d, 0);
  u8(d, 0);
  u8(d, style ? 0x00 : numberFormat ? 0xFC : 0xF8);  // attributes of its own
  u32(d, 0);
  u32(d, 0);
  u16(d, 0x20C0);
  return d;
}

// The number formats of the date and time cells, in the order of XlsWorkbook::Format
// after General; they get the first user format numbers and the cell XFs after the
// general one.
constexpr const char* kFormats[] = {"DD.MM.YYYY", "DD.MM.YYYY hh:mm:ss", "DD.MM.YYYY hh:mm:ss.000",
                                    "hh:mm:ss", "hh:mm:ss.000"};
constexpr unsigned kFirstFormat = 164;
constexpr unsigned kGeneralXf = 15;

}  // namespace

std::string XlsWorkbook::workbookStream() const {
  // Shared strings in order of first use.
  std::vector<std::u16string> strings;
  std::map<std::u16string, std::uint32_t> index;
  std::uint32_t total = 0;
  size_t rows = std::min<size_t>(rows_.size(), 65536);
  size_t cols = 0;
  for (size_t r = 0; r < rows; ++r) {
    cols = std::max(cols, std::min<size_t>(rows_[r].size(), 256));
    for (const Cell& c : rows_[r]) {
      if (c.empty || c.number || c.boolean) continue;
      std::u16string s = utf16(c.text);
      if (s.size() > kMaxChars) s.resize(kMaxChars);  // the writer has refused longer ones
      ++total;
      if (index.emplace(s, static_cast<std::uint32_t>(strings.size())).second) strings.push_back(s);
    }
  }

  std::string globals;
  record(globals, 0x0809, bof(0x0005));
  {
    std::string d;
    u16(d, 1200);
    record(globals, 0x0042, d);  // CODEPAGE: UTF-16
  }
  {
    std::string d;
    for (unsigned v : {0u, 0u, 0x4000u, 0x2000u, 0x0038u, 0u, 0u, 1u, 0x0258u})
      u16(d, v);
    record(globals, 0x003D, d);  // WINDOW1
  }
  for (int i = 0; i < 5; ++i)
    record(globals, 0x0031, font());
  for (unsigned i = 0; i < std::size(kFormats); ++i) {
    std::string d;
    u16(d, kFirstFormat + i);
    d += unicodeString(utf16(kFormats[i]), false);
    record(globals, 0x041E, d);  // FORMAT
  }
  for (int i = 0; i < 15; ++i)
    record(globals, 0x00E0, xf(true));
  record(globals, 0x00E0, xf(false));
  for (unsigned i = 0; i < std::size(kFormats); ++i)
    record(globals, 0x00E0, xf(false, kFirstFormat + i));
  {
    std::string d;
    u16(d, 0x8000);
    u8(d, 0);
    u8(d, 0xFF);
    record(globals, 0x0293, d);  // STYLE: built-in Normal
  }
  size_t boundSheetAt = globals.size();
  std::string sheetName = unicodeString(utf16(sheet_.substr(0, 31)), true);
  {
    std::string d;
    u32(d, 0);  // patched below
    u8(d, 0);
    u8(d, 0);
    d += sheetName;
    record(globals, 0x0085, d);  // BOUNDSHEET
  }
  {
    // SST, continued in CONTINUE records. A string's count and flags stay in one record;
    // its characters may run on into the next, which then starts with the flags again.
    std::string d;
    u32(d, total);
    u32(d, static_cast<std::uint32_t>(strings.size()));
    unsigned id = 0x00FC;
    auto flush = [&] {
      record(globals, id, d);
      d.clear();
      id = 0x003C;
    };
    for (const std::u16string& s : strings) {
      if (d.size() + 5 > kMaxRecord) flush();
      u16(d, static_cast<unsigned>(s.size()));
      u8(d, 1);
      for (size_t i = 0; i < s.size();) {
        size_t room = (kMaxRecord - d.size()) / 2;
        if (room == 0) {
          flush();
          u8(d, 1);
          room = (kMaxRecord - 1) / 2;
        }
        size_t n = std::min(room, s.size() - i);
        for (size_t k = 0; k < n; ++k)
          u16(d, s[i + k]);
        i += n;
      }
    }
    record(globals, id, d);
  }
  record(globals, 0x000A, {});

  std::string sheet;
  record(sheet, 0x0809, bof(0x0010));
  {
    std::string d;
    u32(d, 0);
    u32(d, static_cast<std::uint32_t>(rows));
    u16(d, 0);
    u16(d, static_cast<unsigned>(cols));
    u16(d, 0);
    record(sheet, 0x0200, d);  // DIMENSIONS
  }
  {
    std::string d;
    for (unsigned v : {0x06B6u, 0u, 0u, 0x40u, 0u, 0u, 0u, 0u, 0u})
      u16(d, v);
    record(sheet, 0x023E, d);  // WINDOW2
  }
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = 0; c < rows_[r].size() && c < 256; ++c) {
      const Cell& cell = rows_[r][c];
      if (cell.empty) continue;
      std::string d;
      u16(d, static_cast<unsigned>(r));
      u16(d, static_cast<unsigned>(c));
      u16(d, kGeneralXf + (cell.number ? static_cast<unsigned>(cell.format) : 0));
      if (cell.boolean) {
        u8(d, cell.value != 0 ? 1 : 0);
        u8(d, 0);
        record(sheet, 0x0205, d);  // BOOLERR
      } else if (cell.number) {
        f64(d, cell.value);
        record(sheet, 0x0203, d);  // NUMBER
      } else {
        std::u16string s = utf16(cell.text);
        if (s.size() > kMaxChars) s.resize(kMaxChars);
        u32(d, index.at(s));
        record(sheet, 0x00FD, d);  // LABELSST
      }
    }
  }
  record(sheet, 0x000A, {});

  std::uint32_t sheetPos = static_cast<std::uint32_t>(globals.size());
  for (int i = 0; i < 4; ++i)
    globals[boundSheetAt + 4 + i] = static_cast<char>((sheetPos >> (8 * i)) & 0xFF);
  return globals + sheet;
}

std::string XlsWorkbook::compoundFile(const std::string& workbook) {
  constexpr std::uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD,
                          kDifSect = 0xFFFFFFFC;
  std::string stream = workbook;
  // Streams under 4096 bytes would belong to the mini stream; pad instead.
  if (stream.size() < 4096) stream.resize(4096, '\0');
  if (stream.size() % 512) stream.resize(stream.size() + 512 - stream.size() % 512, '\0');
  std::uint32_t streamSectors = static_cast<std::uint32_t>(stream.size() / 512);
  // FAT sectors beyond the header's 109 are listed in DIFAT sectors of 127 entries each.
  std::uint32_t fatSectors = 1, difatSectors = 0;
  for (;;) {
    difatSectors = fatSectors > 109 ? (fatSectors - 109 + 126) / 127 : 0;
    if (fatSectors * 128 >= streamSectors + 1 + fatSectors + difatSectors) break;
    ++fatSectors;
  }
  std::uint32_t dirSector = streamSectors;
  std::uint32_t firstFat = streamSectors + 1;
  std::uint32_t firstDifat = firstFat + fatSectors;

  std::string out;
  out += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  out += std::string(16, '\0');
  u16(out, 0x003E);
  u16(out, 0x0003);
  u16(out, 0xFFFE);
  u16(out, 9);
  u16(out, 6);
  out += std::string(6, '\0');
  u32(out, 0);  // directory sectors (version 3)
  u32(out, fatSectors);
  u32(out, dirSector);
  u32(out, 0);
  u32(out, 4096);
  u32(out, kEnd);  // no mini FAT
  u32(out, 0);
  u32(out, difatSectors ? firstDifat : kEnd);
  u32(out, difatSectors);
  for (std::uint32_t i = 0; i < 109; ++i)
    u32(out, i < fatSectors ? firstFat + i : kFree);

  out += stream;

  std::string dir;
  auto entry = [&](std::string_view name, unsigned type, std::uint32_t child, std::uint32_t start,
                   std::uint32_t size) {
    std::string e;
    std::u16string n = utf16(name);
    for (char16_t c : n)
      u16(e, c);
    e.resize(64, '\0');
    u16(e, name.empty() ? 0 : static_cast<unsigned>((n.size() + 1) * 2));
    u8(e, type);
    u8(e, name.empty() ? 0 : 1);  // black
    u32(e, kFree);
    u32(e, kFree);
    u32(e, child);
    e += std::string(16 + 4 + 16, '\0');
    u32(e, start);
    u32(e, size);
    u32(e, 0);
    dir += e;
  };
  entry("Root Entry", 5, 1, kEnd, 0);
  entry("Workbook", 2, kFree, 0, static_cast<std::uint32_t>(stream.size()));
  entry({}, 0, kFree, 0, 0);
  entry({}, 0, kFree, 0, 0);
  out += dir;

  std::string fat;
  for (std::uint32_t i = 0; i < streamSectors; ++i)
    u32(fat, i + 1 < streamSectors ? i + 1 : kEnd);
  u32(fat, kEnd);  // the directory
  for (std::uint32_t i = 0; i < fatSectors; ++i)
    u32(fat, kFatSect);
  for (std::uint32_t i = 0; i < difatSectors; ++i)
    u32(fat, kDifSect);
  while (fat.size() < fatSectors * 512)
    u32(fat, kFree);
  out += fat;
  for (std::uint32_t d = 0; d < difatSectors; ++d) {
    std::string sector;
    for (std::uint32_t k = 0; k < 127; ++k) {
      std::uint32_t n = 109 + d * 127 + k;
      u32(sector, n < fatSectors ? firstFat + n : kFree);
    }
    u32(sector, d + 1 < difatSectors ? firstDifat + d + 1 : kEnd);
    out += sector;
  }
  return out;
}

std::string XlsWorkbook::bytes() const {
  return compoundFile(workbookStream());
}

}  // namespace klonar::formats
