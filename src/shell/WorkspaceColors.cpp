#include "shell/WorkspaceColors.h"

#include <algorithm>
#include <cmath>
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
  const char* russian;  // as the desktop settings dialog names it
};
constexpr Named kNames[] = {
    {"clBlack", 0x000000, "Чёрный"},
    {"clMaroon", 0x000080, "Тёмно-бордовый"},
    {"clGreen", 0x008000, "Зелёный"},
    {"clOlive", 0x008080, "Оливковый"},
    {"clNavy", 0x800000, "Тёмно-синий"},
    {"clPurple", 0x800080, "Пурпурный"},
    {"clTeal", 0x808000, "Сине-зелёный"},
    {"clGray", 0x808080, "Серый"},
    {"clSilver", 0xC0C0C0, "Серебристый"},
    {"clRed", 0x0000FF, "Красный"},
    {"clLime", 0x00FF00, "Ярко-зелёный"},
    {"clYellow", 0x00FFFF, "Жёлтый"},
    {"clBlue", 0xFF0000, "Синий"},
    {"clFuchsia", 0xFF00FF, "Фуксия"},
    {"clAqua", 0xFFFF00, "Голубой"},
    {"clWhite", 0xFFFFFF, "Белый"},
    {"clMoneyGreen", 0xC0DCC0, "Серо-зелёный"},
    {"clSkyBlue", 0xF0CAA6, "Небесно-голубой"},
    {"clCream", 0xF0FBFF, "Кремовый"},
    {"clMedGray", 0xA4A0A0, "Светло-серый"},
    {"clBackground", colors::kBackground, "Фон рабочего стола системы"},
    {"clActiveCaption", colors::kActiveCaption, "Заголовок активного окна"},
    {"clActiveBorder", colors::kActiveBorder, "Рамка активного окна"},
    {"clAppWorkSpace", colors::kAppWorkSpace, "Фон рабочей области"},
    {"clBtnFace", colors::kBtnFace, "Цвет кнопок"},
    {"clBtnHighlight", colors::kBtnHighlight, "Подсветка кнопок"},
};

// A name for any other colour from its hue and lightness ("Тёмно-серый" for $00313131).
std::string describedColor(std::uint32_t color) {
  double r = (color & 0xFF) / 255.0, g = ((color >> 8) & 0xFF) / 255.0,
         b = ((color >> 16) & 0xFF) / 255.0;
  double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  double light = (hi + lo) / 2, chroma = hi - lo;
  if (chroma < 0.08) {
    if (light < 0.1) return "Чёрный";
    if (light < 0.4) return "Тёмно-серый";
    if (light < 0.7) return "Серый";
    if (light < 0.95) return "Светло-серый";
    return "Белый";
  }
  double hue = hi == r   ? 60 * std::fmod((g - b) / chroma, 6.0)
               : hi == g ? 60 * ((b - r) / chroma + 2)
                         : 60 * ((r - g) / chroma + 4);
  if (hue < 0) hue += 360;
  struct Hue {
    double upTo;
    const char* name;
    const char* joined;  // after "Тёмно-" and "Светло-"
  };
  static constexpr Hue kHues[] = {
      {15, "Красный", "красный"},        {45, "Оранжевый", "оранжевый"},
      {70, "Жёлтый", "жёлтый"},          {165, "Зелёный", "зелёный"},
      {200, "Бирюзовый", "бирюзовый"},   {255, "Синий", "синий"},
      {290, "Фиолетовый", "фиолетовый"}, {335, "Пурпурный", "пурпурный"},
      {361, "Красный", "красный"}};
  const Hue* h = &kHues[0];
  while (hue >= h->upTo && h + 1 < std::end(kHues))
    ++h;
  if (light < 0.3) return std::string("Тёмно-") + h->joined;
  if (light > 0.75) return std::string("Светло-") + h->joined;
  return h->name;
}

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

std::string colorDisplayName(std::uint32_t color) {
  for (const Named& n : kNames)
    if (n.color == color) return n.russian;
  return describedColor(color);
}

}  // namespace klonar::shell
