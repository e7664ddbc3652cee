#include "shell/ui/ProductPanel.h"

#include <QLabel>
#include <QVBoxLayout>

#ifndef KLONAR_VERSION
#define KLONAR_VERSION "1.0.0"
#endif

namespace klonar::shell::ui {

QString ProductPanel::productName() {
  return QStringLiteral("Klonar");
}

QString ProductPanel::fileVersion() {
  return QStringLiteral(KLONAR_VERSION);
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
