#include "shell/ui/ProductPanel.h"

#include <QLabel>
#include <QVBoxLayout>

#include "base/Version.h"

namespace klonar::shell::ui {

QString ProductPanel::productName() {
  return QStringLiteral("Klonar");
}

QString ProductPanel::fileVersion() {
  return QString::fromUtf8(klonar::version());
}

ProductPanel::ProductPanel(QWidget* parent) : QFrame(parent) {
  setObjectName("paProduct");
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0x31, 0x31, 0x31));
  pal.setColor(QPalette::WindowText, Qt::white);
  setPalette(pal);
  auto* name = new QLabel(productName(), this);
  name->setObjectName("lbProduct");
  QFont f = name->font();
  f.setPointSizeF(f.pointSizeF() * 2);
  f.setBold(true);
  name->setFont(f);
  auto* version = new QLabel("Версия " + fileVersion(), this);
  version->setObjectName("lbVersion");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(name, 0, Qt::AlignCenter);
  layout->addWidget(version, 0, Qt::AlignCenter);
}

}  // namespace klonar::shell::ui
