#pragma once

#include <QIcon>
#include <QString>

namespace klonar::shell::ui {

// The colourings of the menu bar, menus and tool bar by the desktop setting "TypeMenu": 0
// the XP colour map, 1 the standard one, 2 twilight ("Сумерки", dark bars). On the dark
// bars the tool bar's icons are drawn light when enabled and dim when disabled, so that
// the two stay apart.
class MenuColours {
 public:
  static constexpr int kTwilight = 2;
  // The style sheet of the bars and menus for a colouring ("" for the standard one).
  static QString styleSheet(int typeMenu);
  // The icon as the bars of a colouring show it (the icon itself outside twilight).
  static QIcon icon(const QIcon& original, int typeMenu);
};

}  // namespace klonar::shell::ui
