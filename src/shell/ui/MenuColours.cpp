#include "shell/ui/MenuColours.h"

#include <QImage>
#include <QPixmap>

namespace klonar::shell::ui {

namespace {

// Every pixel's lightness turned over (dark glyphs become light, hues stay), for the
// enabled icon; a flat grey at a third of the alpha for the disabled one.
QPixmap recoloured(const QPixmap& source, bool enabled) {
  QImage img = source.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      QColor c = QColor::fromRgba(line[x]);
      int alpha = c.alpha();
      if (alpha == 0) continue;
      if (enabled) {
        int l = c.lightness();
        c = QColor::fromHsl(c.hslHue(), c.hslSaturation(), std::max(l, 255 - l * 3 / 5), alpha);
      } else {
        c = QColor(110, 110, 118, alpha / 3);
      }
      line[x] = c.rgba();
    }
  }
  QPixmap out = QPixmap::fromImage(img);
  out.setDevicePixelRatio(source.devicePixelRatio());
  return out;
}

}  // namespace

QString MenuColours::styleSheet(int typeMenu) {
  switch (typeMenu) {
    case 0:
      return "QMenuBar, QToolBar { background: #eef2f7; }"
             "QMenuBar::item:selected, QMenu::item:selected { background: #c1d2ee; color: black; }";
    case kTwilight:
      return "QMenuBar, QToolBar, QMenu { background: #3a3a44; color: #f0f0f0; }"
             "QMenuBar::item:selected, QMenu::item:selected { background: #6a6a80; }"
             "QToolBar QToolButton { color: #f0f0f0; }";
    default:
      return {};
  }
}

QIcon MenuColours::icon(const QIcon& original, int typeMenu) {
  if (typeMenu != kTwilight || original.isNull()) return original;
  QIcon out;
  for (int size : {16, 22, 24, 32}) {
    QPixmap pm = original.pixmap(size, QIcon::Normal);
    if (pm.isNull()) continue;
    out.addPixmap(recoloured(pm, true), QIcon::Normal);
    out.addPixmap(recoloured(pm, true), QIcon::Active);
    out.addPixmap(recoloured(pm, false), QIcon::Disabled);
  }
  return out;
}

}  // namespace klonar::shell::ui
