#include "framework/ui/TfmBufer.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klonar::framework::ui {

TfmBufer::TfmBufer(QWidget* parent) : TMDIChild(parent) {
  setWindowTitle("Буфер обмена");
  resize(420, 300);
  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  picture_ = new QLabel(this);
  picture_->setAlignment(Qt::AlignCenter);
  info_ = new QLabel(this);
  auto* clear = new QPushButton("Очистить", this);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(info_, 1);
  bottom->addWidget(clear);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_, 1);
  layout->addWidget(picture_, 1);
  layout->addLayout(bottom);
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TfmBufer::reread);
  connect(clear, &QPushButton::clicked, this, [] { QApplication::clipboard()->clear(); });
  reread();
}

void TfmBufer::reread() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  bool image = data && data->hasImage();
  text_->setVisible(!image);
  picture_->setVisible(image);
  if (image) {
    QImage img = qvariant_cast<QImage>(data->imageData());
    picture_->setPixmap(
        QPixmap::fromImage(img).scaled(picture_->size().expandedTo({64, 64}), Qt::KeepAspectRatio));
    info_->setText(QString("Рисунок %1 x %2").arg(img.width()).arg(img.height()));
  } else {
    QString t = data ? data->text() : QString();
    text_->setPlainText(t);
    info_->setText(t.isEmpty() ? "Буфер пуст" : QString("Символов: %1").arg(t.size()));
  }
}

}  // namespace klonar::framework::ui
