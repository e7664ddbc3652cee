#include "shell/ui/TfmSet_Desktop.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/ui/QtText.h"
#include "shell/ui/WorkspaceColor.h"

namespace klonar::shell::ui {

using framework::ui::qs;
using framework::ui::ss;

TfmSet_Desktop::TfmSet_Desktop(const DesktopSettings& settings, QString skinFolder, QWidget* parent)
    : QDialog(parent), s_(settings), skinFolder_(std::move(skinFolder)) {
  setObjectName("fmSet_Desktop");
  setWindowTitle("Настройка рабочего стола");
  auto* form = new QFormLayout;
  color_ = new QPushButton(this);
  connect(color_, &QPushButton::clicked, this, [this] {
    QColor c = QColorDialog::getColor(toQColor(s_.Color, palette()), this);
    if (c.isValid()) setColor(fromQColor(c));
  });
  form->addRow("Цвет рабочего стола", color_);
  typeMenu_ = new QComboBox(this);
  typeMenu_->addItems({"XP", "Стандартное", "Сумерки"});
  typeMenu_->setCurrentIndex(std::clamp(s_.TypeMenu, 0, 2));
  form->addRow("Раскраска меню", typeMenu_);
  typeFone_ = new QComboBox(this);
  typeFone_->addItems({"Цвет", "Рисунок", "Градиент"});
  typeFone_->setCurrentIndex(std::clamp(s_.TypeFone, 0, 2));
  form->addRow("Фон", typeFone_);
  auto fileRow = [this](QLineEdit*& edit, const std::string& value, QString start) {
    edit = new QLineEdit(qs(value), this);
    auto* pick = new QToolButton(this);
    pick->setText("...");
    QLineEdit* e = edit;
    connect(pick, &QToolButton::clicked, this, [this, e, start] {
      QString f = QFileDialog::getOpenFileName(this, {}, e->text().isEmpty() ? start : e->text());
      if (!f.isEmpty()) e->setText(f);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(pick);
    return row;
  };
  form->addRow("Рисунок фона", fileRow(drawPath_, s_.DrawPath, {}));
  form->addRow("Файл скина", fileRow(skin_, s_.SkinFileName, skinFolder_));
  beginColor_ = new QLineEdit(qs(s_.BeginColor), this);
  endColor_ = new QLineEdit(qs(s_.EndColor), this);
  form->addRow("Начальный цвет", beginColor_);
  form->addRow("Конечный цвет", endColor_);
  tray_ = new QCheckBox("Значок в области уведомлений", this);
  tray_->setChecked(s_.Tray);
  auto* musicBox = new QGroupBox("Фоновая музыка", this);
  music_ = new QCheckBox("Включить", musicBox);
  music_->setChecked(s_.FoneMusic);
  inOrder_ = new QRadioButton("По порядку", musicBox);
  random_ = new QRadioButton("Случайно", musicBox);
  (s_.AlgSluch ? random_ : inOrder_)->setChecked(true);
  auto* musicLayout = new QVBoxLayout(musicBox);
  musicLayout->addWidget(music_);
  musicLayout->addWidget(inOrder_);
  musicLayout->addWidget(random_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(tray_);
  layout->addWidget(musicBox);
  layout->addWidget(buttons);
  showColor();
}

void TfmSet_Desktop::setColor(std::uint32_t color) {
  s_.Color = color;
  showColor();
}

void TfmSet_Desktop::showColor() {
  color_->setText(qs(colorToText(s_.Color)));
  QColor c = toQColor(s_.Color, palette());
  color_->setStyleSheet(QString("background-color: %1; color: %2")
                            .arg(c.name(), c.lightness() > 128 ? "black" : "white"));
}

DesktopSettings TfmSet_Desktop::result() const {
  DesktopSettings s = s_;
  s.Tray = tray_->isChecked();
  s.FoneMusic = music_->isChecked();
  s.AlgSluch = random_->isChecked();
  s.AlgPoPoradk = inOrder_->isChecked();
  s.TypeMenu = typeMenu_->currentIndex();
  s.TypeFone = typeFone_->currentIndex();
  s.DrawPath = ss(drawPath_->text());
  s.SkinFileName = ss(skin_->text());
  s.BeginColor = ss(beginColor_->text());
  s.EndColor = ss(endColor_->text());
  return s;
}

}  // namespace klonar::shell::ui
