#pragma once

#include <QProxyStyle>

namespace klonar::framework::ui {

// The look both programs share over Qt's style: a push button leaves room around its
// text ("&Базы данных", "Прервать установку" no longer touch the button's edges).
class ProgramStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // The room a button keeps on each side of its text, in pixels.
  static constexpr int kButtonTextMargin = 12;

  // Puts the style over the application's present one, once.
  static void install();

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;

 private:
  using QProxyStyle::QProxyStyle;
};

}  // namespace klonar::framework::ui
