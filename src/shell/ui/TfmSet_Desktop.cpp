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
#include <QPainter>
#include <QPixmap>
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
  color_ = colorButton("Цвет рабочего стола");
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
  // The gradient colours keep the text they are stored as until another colour is chosen.
  beginColor_ = colorButton("Начальный цвет");
  endColor_ = colorButton("Конечный цвет");
  for (auto [button, stored] :
       {std::pair{beginColor_, &s_.BeginColor}, {endColor_, &s_.EndColor}}) {
    connect(button, &QPushButton::clicked, this, [this, button, stored] {
      std::optional<std::uint32_t> now = colorFromText(*stored);
      QColor c = QColorDialog::getColor(toQColor(now.value_or(0), palette()), this);
      if (!c.isValid() || (now && fromQColor(c) == *now)) return;
      *stored = colorToText(fromQColor(c));
      showColor(button, *stored);
    });
    showColor(button, *stored);
  }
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

QPushButton* TfmSet_Desktop::colorButton(const QString& caption) {
  auto* b = new QPushButton(this);
  b->setAccessibleName(caption);
  b->setAutoDefault(false);
  // The name sits beside its swatch, left-aligned as in a list of colours.
  b->setStyleSheet("text-align: left; padding: 3px 8px");
  b->setIconSize(QSize(32, 16));
  return b;
}

void TfmSet_Desktop::showColor() {
  showColor(color_, colorToText(s_.Color));
}

void TfmSet_Desktop::showColor(QPushButton* button, const std::string& stored) {
  std::optional<std::uint32_t> color = colorFromText(stored);
  if (!color) {
    // A text that names no colour is shown as it stands, without a swatch.
    button->setIcon({});
    button->setText(qs(stored));
    button->setAccessibleDescription(qs(stored));
    return;
  }
  QColor c = toQColor(*color, palette());
  QPixmap swatch(button->iconSize());
  swatch.fill(c);
  QPainter frame(&swatch);
  frame.setPen(palette().color(QPalette::WindowText));
  frame.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
  frame.end();
  QString name = qs(colorDisplayName(*color));
  button->setIcon(QIcon(swatch));
  button->setText(name);
  button->setAccessibleDescription(name);
  button->setToolTip(
      QString("Красный %1, зелёный %2, синий %3").arg(c.red()).arg(c.green()).arg(c.blue()));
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
  return s;
}

}  // namespace klonar::shell::ui
