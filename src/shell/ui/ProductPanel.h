#pragma once

#include <QFrame>
#include <QString>

namespace klonar::shell::ui {

// The upper panel of the login dialog: the product name and the file version from the
// program's version information. "&О разработчике..." shows it alone.
class ProductPanel : public QFrame {
 public:
  explicit ProductPanel(QWidget* parent = nullptr);
  static QString productName();
  static QString fileVersion();
};

}  // namespace klonar::shell::ui
