#include "shell/ui/WorkspaceColor.h"

namespace klonar::shell::ui {

QColor toQColor(std::uint32_t color, const QPalette& palette) {
  if ((color & 0xFF000000u) == 0xFF000000u) {
    switch (color) {
      case colors::kActiveBorder:
        return palette.color(QPalette::Mid);
      case colors::kActiveCaption:
        return palette.color(QPalette::Highlight);
      case colors::kAppWorkSpace:
        return palette.color(QPalette::Dark);
      case colors::kBackground:
        return palette.color(QPalette::Shadow);
      case colors::kBtnFace:
        return palette.color(QPalette::Button);
      case colors::kBtnHighlight:
        return palette.color(QPalette::Light);
      default:
        return palette.color(QPalette::Window);
    }
  }
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

std::uint32_t fromQColor(const QColor& c) {
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

}  // namespace klonar::shell::ui
