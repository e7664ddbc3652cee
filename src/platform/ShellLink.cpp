#include "platform/ShellLink.h"

#include <cstdint>

#include "base/Error.h"
#include "base/Text.h"
#include "platform/FileSystem.h"

namespace klonar::platform {
namespace {

// Flags of the header (MS-SHLLINK 2.1.1).
constexpr std::uint32_t kHasLinkInfo = 0x00000002;
constexpr std::uint32_t kHasName = 0x00000004;
constexpr std::uint32_t kHasWorkingDir = 0x00000010;
constexpr std::uint32_t kHasArguments = 0x00000020;
constexpr std::uint32_t kIsUnicode = 0x00000080;
constexpr std::uint32_t kFileAttributeNormal = 0x00000080;
constexpr std::uint32_t kShowNormal = 1;
constexpr std::uint32_t kDriveFixed = 3;
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x00000001;
// The link info header with the two Unicode offsets.
constexpr std::uint32_t kLinkInfoHeaderSize = 0x24;

void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void set32(std::string& out, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::u16string utf16(std::string_view utf8) {
  return text::toUtf16(utf8);
}

void putUtf16(std::string& out, const std::u16string& s) {
  for (char16_t c : s)
    put16(out, static_cast<std::uint16_t>(c));
}

// A StringData entry: character count, then the UTF-16 characters.
void putCountedString(std::string& out, std::string_view utf8) {
  std::u16string s = utf16(utf8);
  put16(out, static_cast<std::uint16_t>(s.size()));
  putUtf16(out, s);
}

void putHeader(std::string& out, std::uint32_t flags) {
  put32(out, 0x0000004C);
  // LinkCLSID 00021401-0000-0000-C000-000000000046.
  static const unsigned char clsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  out.append(reinterpret_cast<const char*>(clsid), sizeof clsid);
  put32(out, flags);
  put32(out, kFileAttributeNormal);
  out.append(24, '\0');  // creation, access and write times
  put32(out, 0);         // file size
  put32(out, 0);         // icon index
  put32(out, kShowNormal);
  put16(out, 0);  // hot key
  out.append(10, '\0');
}

// The link info: a fixed volume without label and the target as local base path, with an
// empty common path suffix.
void putLinkInfo(std::string& out, const std::string& target) {
  size_t start = out.size();
  put32(out, 0);  // size, set below
  put32(out, kLinkInfoHeaderSize);
  put32(out, kVolumeIdAndLocalBasePath);
  size_t offsets = out.size();
  out.append(6 * 4, '\0');  // volume id, local path, network, suffix, local path W, suffix W

  std::uint32_t volumeId = static_cast<std::uint32_t>(out.size() - start);
  put32(out, 0x11);  // volume id size: 16 bytes of fields + an empty label
  put32(out, kDriveFixed);
  put32(out, 0);     // serial number
  put32(out, 0x10);  // label offset
  out.push_back('\0');

  std::uint32_t localPath = static_cast<std::uint32_t>(out.size() - start);
  out += text::toCp1251(target);
  out.push_back('\0');
  std::uint32_t suffix = static_cast<std::uint32_t>(out.size() - start);
  out.push_back('\0');
  std::uint32_t localPathW = static_cast<std::uint32_t>(out.size() - start);
  putUtf16(out, utf16(target));
  put16(out, 0);
  std::uint32_t suffixW = static_cast<std::uint32_t>(out.size() - start);
  put16(out, 0);

  set32(out, offsets, volumeId);
  set32(out, offsets + 4, localPath);
  set32(out, offsets + 8, 0);
  set32(out, offsets + 12, suffix);
  set32(out, offsets + 16, localPathW);
  set32(out, offsets + 20, suffixW);
  set32(out, start, static_cast<std::uint32_t>(out.size() - start));
}

}  // namespace

std::string shellLinkBytes(const ShellLink& link) {
  std::uint32_t flags = kHasLinkInfo | kIsUnicode;
  if (!link.description.empty()) flags |= kHasName;
  if (!link.workingFolder.empty()) flags |= kHasWorkingDir;
  if (!link.arguments.empty()) flags |= kHasArguments;
  std::string out;
  putHeader(out, flags);
  putLinkInfo(out, link.targetPath);
  // String data in the order of the format: name, relative path, working dir, arguments.
  if (!link.description.empty()) putCountedString(out, link.description);
  if (!link.workingFolder.empty()) putCountedString(out, link.workingFolder);
  if (!link.arguments.empty()) putCountedString(out, link.arguments);
  put32(out, 0);  // terminal block of the extra data
  return out;
}

void writeShellLink(FileSystem& fs, std::string_view linkFile, const ShellLink& link) {
  std::string why;
  if (linkFile.empty() || !fs.replaceFile(linkFile, shellLinkBytes(link), &why))
    throw Error(ErrorKind::File, "Не могу сохранить ярлык " + std::string(linkFile) + ": " +
                                     (why.empty() ? "No such file or directory" : why));
}

}  // namespace klonar::platform
