#include "shell/WorkspaceColors.h"

#include <cstdio>
#include <iterator>

#include "base/Text.h"

namespace klonar::shell {
namespace {

constexpr std::uint32_t kCycle[] = {0x000000,
                                    0x000080,
                                    0x008000,
                                    0x008080,
                                    0x800000,
                                    0x800080,
                                    0x808000,
                                    0x808080,
                                    0xC0C0C0,
                                    0x0000FF,
                                    0x00FF00,
                                    0x00FFFF,
                                    0xFF0000,
                                    0xFF00FF,
                                    0xFFFF00,
                                    0xFFFFFF,
                                    0xC0DCC0,
                                    0xF0CAA6,
                                    0xF0FBFF,
                                    0xA4A0A0,
                                    colors::kActiveBorder,
                                    colors::kActiveCaption,
                                    colors::kAppWorkSpace,
                                    colors::kBackground,
                                    colors::kBtnFace,
                                    colors::kBtnHighlight,
                                    0x363636};
static_assert(std::size(kCycle) == 27);

struct Named {
  const char* name;
  std::uint32_t color;
};
constexpr Named kNames[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clBackground", colors::kBackground},
    {"clActiveCaption", colors::kActiveCaption},
    {"clActiveBorder", colors::kActiveBorder},
    {"clAppWorkSpace", colors::kAppWorkSpace},
    {"clBtnFace", colors::kBtnFace},
    {"clBtnHighlight", colors::kBtnHighlight},
};

}  // namespace

std::uint32_t nextWorkspaceColor(std::uint32_t color) {
  for (size_t i = 0; i + 1 < std::size(kCycle); ++i)
    if (kCycle[i] == color) return kCycle[i + 1];
  return kCycle[0];
}

std::string colorToText(std::uint32_t color) {
  for (const Named& n : kNames)
    if (n.color == color) return n.name;
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(color));
  return buf;
}

std::optional<std::uint32_t> colorFromText(std::string_view input) {
  std::string t = text::trim(input);
  for (const Named& n : kNames)
    if (text::sameText(t, n.name)) return n.color;
  if (t.size() > 1 && t[0] == '$' && t.size() <= 9) {
    std::uint32_t v = 0;
    for (size_t i = 1; i < t.size(); ++i) {
      char c = t[i];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                     : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v;
  }
  long long v;
  if (text::parseInt(t, v) && v >= INT32_MIN && v <= UINT32_MAX)
    return static_cast<std::uint32_t>(v);
  return std::nullopt;
}

}  // namespace klonar::shell
