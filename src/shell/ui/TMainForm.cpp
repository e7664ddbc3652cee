#include "shell/ui/TMainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "framework/Prompter.h"
#include "framework/SystemSettings.h"
#include "shell/WorkspaceColors.h"
#include "shell/ui/TfmPeriod.h"
#include "shell/ui/WorkspaceColor.h"

namespace klonar::shell::ui {

TMainForm::TMainForm(framework::Prompter& prompter, Options options, QWidget* parent)
    : QMainWindow(parent), prompter_(prompter), options_(std::move(options)) {
  mdiArea_ = new QMdiArea(this);
  mdiArea_->setObjectName("workspace");
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->viewport()->installEventFilter(this);
  setCentralWidget(mdiArea_);
  buildStatusBar();
  setWorkspaceColor(color_);

  // The program's current date and the working period start from today.
  DateTime now = today();
  framework::systemSets().NowDaySys = now;
  period_ = WorkingPeriod::startOf(now);

  QTimer::singleShot(0, this, [this] {
    if (onBoot) onBoot();
  });
  rteStat_ = new QTimer(this);
  rteStat_->setObjectName("rteStat");
  rteStat_->setInterval(500);
  connect(rteStat_, &QTimer::timeout, this, &TMainForm::statusTick);
  rteStat_->start();
  statusTick();
}

TMainForm::~TMainForm() = default;

void TMainForm::buildStatusBar() {
  QStatusBar* bar = statusBar();
  paHelp_ = new QLabel(bar);
  paHelp_->setObjectName("paHelp");
  bar->addWidget(paHelp_, 1);
  paChildButtons_ = new QWidget(bar);
  paChildButtons_->setObjectName("paChildButtons");
  auto* buttons = new QHBoxLayout(paChildButtons_);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(1);
  const std::pair<const char*, QStyle::StandardPixmap> kinds[] = {
      {"Свернуть", QStyle::SP_TitleBarMinButton},
      {"Распахнуть/Восстановить", QStyle::SP_TitleBarNormalButton},
      {"Закрыть", QStyle::SP_TitleBarCloseButton}};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QToolButton(paChildButtons_);
    b->setToolTip(QString::fromUtf8(kinds[i].first));
    b->setIcon(style()->standardIcon(kinds[i].second));
    b->setAutoRaise(true);
    b->setIconSize({12, 12});
    buttons->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, i] {
      QMdiSubWindow* s = activeChild();
      if (!s) return;
      if (i == 0) s->showMinimized();
      if (i == 1) s->isMaximized() ? s->showNormal() : s->showMaximized();
      if (i == 2) s->close();
    });
  }
  paChildButtons_->hide();
  bar->addPermanentWidget(paChildButtons_);
  paDatePeriod_ = new QLabel(bar);
  paDatePeriod_->setObjectName("paDatePeriod");
  paDatePeriod_->setFixedWidth(120);
  paDatePeriod_->setAlignment(Qt::AlignCenter);
  paDatePeriod_->setToolTip("Рабочий период");
  paDatePeriod_->installEventFilter(this);
  bar->addPermanentWidget(paDatePeriod_);
  paClock_ = new QLabel(bar);
  paClock_->setObjectName("paClock");
  paClock_->setFixedWidth(60);
  paClock_->setAlignment(Qt::AlignCenter);
  paClock_->setToolTip("Часы");
  paClock_->installEventFilter(this);
  bar->addPermanentWidget(paClock_);
}

QWidget* TMainForm::captionButtons() const {
  return menuBar()->cornerWidget(Qt::TopRightCorner);
}

QMdiSubWindow* TMainForm::activeChild() const {
  QMdiSubWindow* s = mdiArea_->activeSubWindow();
  return s ? s : mdiArea_->currentSubWindow();
}

void TMainForm::setPeriod(const WorkingPeriod& p) {
  period_ = p;
  statusTick();
}

void TMainForm::statusTick() {
  QString periodText = QString::fromStdString(period_.text());
  if (paDatePeriod_->text() != periodText) {
    // The panel is 120 pixels wide, wider when its text needs it: it keeps the clock's font.
    int needed = paDatePeriod_->fontMetrics().horizontalAdvance(periodText) + 12;
    paDatePeriod_->setFixedWidth(std::max(120, needed));
    paDatePeriod_->setText(periodText);
  }
  paClock_->setText(QTime::currentTime().toString("hh:mm"));
  QMdiSubWindow* s = activeChild();
  setChildButtonsVisible(s && s->isVisible() && s->isMaximized());
}

void TMainForm::setChildButtonsVisible(bool visible) {
  if (visible == buttonsShown_) return;
  buttonsShown_ = visible;
  paChildButtons_->setVisible(visible);
}

void TMainForm::setWorkspaceColor(std::uint32_t color) {
  color_ = color;
  mdiArea_->setBackground(toQColor(color, palette()));
}

void TMainForm::ctrlClickWorkspace() {
  setWorkspaceColor(nextWorkspaceColor(color_));
  if (onWorkspaceColor) onWorkspaceColor(color_);
}

void TMainForm::choosePeriod() {
  TfmPeriod dialog(period_, framework::systemSets().NowDaySys, today(), this);
  execDialog(dialog);
  setPeriod(dialog.result());
}

void TMainForm::chooseDate() {
  TfmClock dialog(framework::systemSets().NowDaySys, this);
  if (execDialog(dialog) == QDialog::Accepted) framework::systemSets().NowDaySys = dialog.result();
}

bool TMainForm::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    tip.replace("\r\n", " ");
    paHelp_->setText(tip);
    return true;
  }
  return QMainWindow::event(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == paDatePeriod_) {
      choosePeriod();
      return true;
    }
    if (watched == paClock_) {
      chooseDate();
      return true;
    }
  }
  if (watched == mdiArea_->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->modifiers() & Qt::ControlModifier) {
      ctrlClickWorkspace();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::fitToScreen() {
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect room = screen->availableGeometry();
  QSize size(room.width() * 9 / 10, room.height() * 9 / 10);
  resize(size);
  move(room.center() - QPoint(size.width() / 2, size.height() / 2));
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (prompter_.askYesNo("Выйти из программы ?", "Выход", framework::Icon::Warning) !=
      framework::Answer::Yes) {
    event->ignore();
    return;
  }
  saving();
  QList<QMdiSubWindow*> subs = mdiArea_->subWindowList(QMdiArea::CreationOrder);
  std::reverse(subs.begin(), subs.end());
  // A window whose edit in progress the server refuses stays open with the refusal shown,
  // and so does the program: nothing typed is lost on the way out.
  for (QMdiSubWindow* s : subs)
    if (!s->close()) {
      event->ignore();
      return;
    }
  closed();
  event->accept();
}

}  // namespace klonar::shell::ui
