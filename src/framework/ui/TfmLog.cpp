#include "framework/ui/TfmLog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <fstream>

#include "base/Error.h"
#include "base/Text.h"
#include "base/WinPath.h"
#include "framework/Prompter.h"
#include "framework/SaveDialog.h"
#include "framework/ui/ProgressBars.h"
#include "framework/ui/QtText.h"

namespace klonar::framework::ui {
namespace {

TfmLog* gLog = nullptr;

const char* const kExtensions[] = {".LOG", ".TXT", ".RTF"};

// Raises a document window that a log window came in front of without activating it as
// soon as the user clicks into it: a click into the active window would not raise it. It
// watches the application until then, or until either window goes.
class LogUnder : public QObject {
 public:
  static void watch(QMdiSubWindow* under, QMdiSubWindow* log) {
    if (!under || !log) return;
    static QPointer<LogUnder> current;
    delete current.data();
    current = new LogUnder(under, log);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (under_.isNull() || log_.isNull()) {
      deleteLater();
      return false;
    }
    if (event->type() != QEvent::MouseButtonPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    if (log_->isAncestorOf(w) || w == log_) {
      deleteLater();  // the user went to the log: the frame's own rules from here on
    } else if (under_->isAncestorOf(w) || w == under_) {
      under_->raise();
      deleteLater();
    }
    return false;
  }

 private:
  LogUnder(QMdiSubWindow* under, QMdiSubWindow* log) : QObject(qApp), under_(under), log_(log) {
    qApp->installEventFilter(this);
  }
  // Held as widgets: the filter also sees the events a sub-window's children get while the
  // sub-window is being destroyed, when it is no longer a QMdiSubWindow.
  QPointer<QWidget> under_, log_;
};

}  // namespace

TfmLog::TfmLog(NotChildWinTag) : TMDIChild(nullptr) {
  setWindowFlag(Qt::Window);
  ManiWin = true;
  TMDIChild::NotChildWin = true;
  build();
}

TfmLog::TfmLog(QWidget* parent) : TMDIChild(parent) {
  build();
}

TfmLog::~TfmLog() {
  if (gLog == this) gLog = nullptr;
}

TfmLog* TfmLog::current() {
  return gLog;
}

TfmLog& TfmLog::openStandAlone() {
  if (!gLog) new TfmLog(NotChildWin);
  return *gLog;
}

TfmLog& TfmLog::openInFrame(QMdiArea* frame) {
  if (gLog) {
    gLog->bringToFront();
    return *gLog;
  }
  return *TMDIChild::Create<TfmLog>(frame);
}

QRect TfmLog::usefulGeometry(const QRect& area) {
  int w = area.width() * 3 / 5, h = area.height() * 3 / 5;
  return {area.right() + 1 - w, area.bottom() + 1 - h, w, h};
}

TfmLog& TfmLog::comeForward(QMdiArea* frame) {
  if (!frame) return openStandAlone();
  QPointer<QWidget> focus = QApplication::focusWidget();
  QPointer<QMdiSubWindow> active = frame->activeSubWindow();
  // Showing a window activates it, and a frame whose active window is maximised would
  // maximise the log too.
  bool keep = frame->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  frame->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
  TfmLog& log = gLog ? *gLog : *TMDIChild::Create<TfmLog>(frame);
  QMdiSubWindow* sub = log.subWindow();
  if (sub) {
    if (sub->isMinimized()) sub->showNormal();
    if (!sub->isVisible()) sub->show();
    QRect area = frame->viewport()->rect();
    QRect g = sub->geometry();
    bool small = 3LL * g.width() * g.height() < 1LL * area.width() * area.height();
    if (!sub->isMaximized() && (small || !area.contains(g))) sub->setGeometry(usefulGeometry(area));
    if (active && active != sub) frame->setActiveSubWindow(active);
    sub->raise();
  }
  frame->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keep);
  if (active && active != sub) {
    if (focus && focus->window() == frame->window()) focus->setFocus();
    LogUnder::watch(active, sub);
  }
  return log;
}

void TfmLog::build() {
  gLog = this;
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Процесс"));
  resize(520, 400);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  auto* tools = new QFrame(this);
  tools->setObjectName("paTools");
  auto* toolsLayout = new QHBoxLayout(tools);
  toolsLayout->setContentsMargins(2, 2, 2, 2);
  sbSave_ = new QToolButton(tools);
  sbSave_->setObjectName("sbSave");
  sbSave_->setText(QStringLiteral("Сохранить"));
  sbSave_->setAutoRaise(true);
  toolsLayout->addWidget(sbSave_);
  toolsLayout->addStretch();
  layout->addWidget(tools);
  connect(sbSave_, &QToolButton::clicked, this, [this] { save(); });

  reLog_ = new QTextEdit(this);
  reLog_->setObjectName("reLog");
  reLog_->setAccessibleName(QStringLiteral("Протокол"));
  reLog_->setReadOnly(true);
  reLog_->setAcceptRichText(false);
  reLog_->setLineWrapMode(QTextEdit::NoWrap);
  reLog_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QFont font(QStringLiteral("Arial"));
  reLog_->setFont(font);
  QPalette pal = reLog_->palette();
  pal.setColor(QPalette::Base, Qt::white);
  reLog_->setPalette(pal);
  layout->addWidget(reLog_, 1);

  lbCopyProcess_ = new QLabel(this);
  lbCopyProcess_->setObjectName("lbCopyProcess");
  // Tables copied side by side share the label: it wraps rather than cut them off.
  lbCopyProcess_->setWordWrap(true);
  layout->addWidget(lbCopyProcess_);

  paGauge_ = new QFrame(this);
  paGauge_->setObjectName("paGauge");
  auto* gauge = new QVBoxLayout(paGauge_);
  gauge->setContentsMargins(4, 2, 4, 2);
  lbCopyFile_ = new QLabel(paGauge_);
  lbCopyFile_->setObjectName("lbCopyFile");
  gauge->addWidget(lbCopyFile_);
  gaCopyFile_ = new QProgressBar(paGauge_);
  gaCopyFile_->setObjectName("gaCopyFile");
  gaCopyFile_->setRange(0, 100);
  gaCopyFile_->setValue(0);
  gauge->addWidget(gaCopyFile_);
  lbFull_ = new QLabel(paGauge_);
  lbFull_->setObjectName("lbFull");
  gauge->addWidget(lbFull_);
  gaFull_ = new QProgressBar(paGauge_);
  gaFull_->setObjectName("gaFull");
  gaFull_->setRange(0, 100);
  gaFull_->setValue(0);
  // How many of how many (files, tables): the count says more than a percentage.
  gaFull_->setFormat(QStringLiteral("%v из %m"));
  gauge->addWidget(gaFull_);
  setBarTitles("", "");
  paGauge_->hide();
  layout->addWidget(paGauge_);

  paButtonModal_ = new QFrame(this);
  paButtonModal_->setObjectName("paButtonModal");
  auto* buttons = new QHBoxLayout(paButtonModal_);
  buttons->addStretch();
  bbNext_ = new QPushButton(QStringLiteral("Далее >"), paButtonModal_);
  bbNext_->setObjectName("bbNext");
  bbNext_->setDefault(true);
  buttons->addWidget(bbNext_);
  paButtonModal_->hide();
  layout->addWidget(paButtonModal_);
  connect(bbNext_, &QPushButton::clicked, this, [this] {
    modalResult_ = 1;
    emit finished(1);
  });
}

void TfmLog::addLine(const std::string& line) {
  lines_.push_back(line);
  // Every property of the line set anew, so that nothing of the line before carries over.
  QTextCharFormat fmt;
  fmt.setFont(style_ & framework::kFixed ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                         : reLog_->font());
  fmt.setFontWeight(style_ & framework::kBold ? QFont::Bold : QFont::Normal);
  fmt.setFontItalic((style_ & framework::kItalic) != 0);
  QTextCursor cursor(reLog_->document());
  cursor.movePosition(QTextCursor::End);
  if (lines_.size() > 1) {
    cursor.insertBlock(QTextBlockFormat(), fmt);
  } else {
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(fmt);
  }
  cursor.insertText(qs(line), fmt);
}

void TfmLog::append(std::string_view line) {
  std::string cur;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\r' || c == '\n') {
      addLine(cur);
      cur.clear();
      if (c == '\r' && i + 1 < line.size() && line[i + 1] == '\n') ++i;
    } else {
      cur.push_back(c);
    }
  }
  addLine(cur);
}

void TfmLog::beginCommand() {
  setStyle(framework::kPlain);
  hideBars();
  setBarTitles("", "");
  setLabel("");
}

void TfmLog::clear() {
  lines_.clear();
  reLog_->clear();
}

void TfmLog::refresh() {
  reLog_->moveCursor(QTextCursor::End);
  repaint();
}

void TfmLog::setStyle(int style) {
  style_ = style;
}

void TfmLog::setLabel(std::string_view text) {
  lbCopyProcess_->setText(qs(text));
}

void TfmLog::showBars() {
  paGauge_->show();
}

void TfmLog::hideBars() {
  paGauge_->hide();
}

void TfmLog::setOverallMax(std::int64_t max) {
  setBar(gaFull_, gaFull_->value(), max);
}

void TfmLog::stepOverall() {
  gaFull_->setValue(gaFull_->value() + 1);
}

void TfmLog::resetOverall() {
  gaFull_->setValue(0);
}

void TfmLog::setFileProgress(std::int64_t position, std::int64_t max) {
  setBar(gaCopyFile_, position, max);
}

void TfmLog::setBarTitles(std::string_view part, std::string_view whole) {
  titleBars(lbCopyFile_, gaCopyFile_, part, lbFull_, gaFull_, whole);
}

int TfmLog::showModal() {
  modalResult_ = 0;
  Qt::WindowModality old = windowModality();
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  QEventLoop loop;
  QMetaObject::Connection c = connect(this, &TfmLog::finished, &loop, &QEventLoop::quit);
  QMetaObject::Connection d = connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
  loop.exec();
  disconnect(c);
  disconnect(d);
  int result = modalResult_ == 1 ? 1 : 2;
  if (modalResult_ == 1) {
    setWindowModality(old);
    hide();
  }
  return result;
}

void TfmLog::closeEvent(QCloseEvent* event) {
  if (!closable_) {
    event->ignore();
    return;
  }
  modalResult_ = 2;
  emit finished(2);
  TMDIChild::closeEvent(event);
}

const char* TfmLog::saveFilter() {
  return "Log-files (*.LOG)|*.LOG|Текстові файли (*.TXT)|*.TXT|Rich Text Files (*.RTF)|*.RTF";
}

const char* TfmLog::saveFileName() {
  return "DBTools";
}

std::string TfmLog::saveLines(const std::vector<std::string>& lines, const std::string& path,
                              int filterIndex) {
  std::string target = path;
  if (winpath::extension(target).empty() && filterIndex >= 1 && filterIndex <= 3)
    target += kExtensions[filterIndex - 1];
  std::string bytes;
  for (const std::string& line : lines)
    bytes += text::toCp1251(line) + "\r\n";
  std::ofstream out(std::filesystem::u8path(target), std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw Error(ErrorKind::File, "Не могу создать файл " + target);
  return target;
}

void TfmLog::save() {
  framework::FileChoice choice{"", saveFileName(), saveFilter(), "*.LOG", 1};
  std::optional<framework::ChosenFile> chosen;
  if (prompter_) {
    chosen = framework::SaveDialog::choose(*prompter_, choice);
  } else {
    QStringList filters{QStringLiteral("Log-files (*.LOG)"),
                        QStringLiteral("Текстові файли (*.TXT)"),
                        QStringLiteral("Rich Text Files (*.RTF)")};
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.selectFile(QString::fromUtf8(saveFileName()));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen =
          framework::ChosenFile{dialog.selectedFiles().first().toStdString(),
                                static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1};
  }
  if (!chosen) return;
  try {
    saveLines(lines_, chosen->path, chosen->filterIndex);
  } catch (const Error& e) {
    if (prompter_)
      prompter_->errorBox(e.text());
    else
      QMessageBox::critical(this, QStringLiteral("Ошибка"), qs(e.text()));
  }
}

}  // namespace klonar::framework::ui
