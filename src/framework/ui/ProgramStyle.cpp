#include "framework/ui/ProgramStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace klonar::framework::ui {

void ProgramStyle::install() {
  if (qobject_cast<ProgramStyle*>(QApplication::style())) return;
  QApplication::setStyle(new ProgramStyle(QStyleFactory::create(QApplication::style()->name())));
}

QSize ProgramStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                     const QSize& size, const QWidget* widget) const {
  QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
  if (type != CT_PushButton) return s;
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  if (!button || button->text.isEmpty()) return s;
  QString text = button->text;
  text.remove('&');
  int needed = button->fontMetrics.horizontalAdvance(text) + 2 * kButtonTextMargin +
               2 * proxy()->pixelMetric(PM_DefaultFrameWidth, option, widget);
  if (!button->icon.isNull()) needed += button->iconSize.width() + 4;
  s.setWidth(std::max(s.width(), needed));
  return s;
}

}  // namespace klonar::framework::ui
