#include "framework/ui/QtPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "framework/SaveDialog.h"
#include "framework/ui/QtText.h"
#include "platform/StopSignals.h"

namespace klonar::framework::ui {

namespace {

QString boxText(std::string_view text) {
  QString t = qs(text);
  t.replace("\r\n", "\n");
  t.replace('\r', '\n');
  return t;
}

QMessageBox::Icon qtIcon(Icon icon) {
  switch (icon) {
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::Warning:
      return QMessageBox::Warning;
    case Icon::Error:
      return QMessageBox::Critical;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QString title(std::string_view t) {
  return t.empty() ? QApplication::applicationName() : qs(t);
}

}  // namespace

QWidget* QtPrompter::parent() const {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  if (QWidget* w = QApplication::activeWindow()) return w;
  return parent_.data();
}

void QtPrompter::errorBox(std::string_view text) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), boxText(text),
                  QMessageBox::Ok, parent());
  box.exec();
}

void QtPrompter::message(std::string_view text, std::string_view t, Icon icon) {
  QMessageBox box(qtIcon(icon), title(t), boxText(text), QMessageBox::Ok, parent());
  box.exec();
}

Answer QtPrompter::askYesNo(std::string_view text, std::string_view t, Icon icon) {
  QMessageBox box(qtIcon(icon), title(t), boxText(text), QMessageBox::Yes | QMessageBox::No,
                  parent());
  return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

Answer QtPrompter::askYesNoCancel(std::string_view text, std::string_view t, Icon icon) {
  QMessageBox box(qtIcon(icon), title(t), boxText(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent());
  int r = box.exec();
  return r == QMessageBox::Yes ? Answer::Yes : r == QMessageBox::No ? Answer::No : Answer::Cancel;
}

std::optional<ChosenFile> QtPrompter::chooseOpenFile(const FileChoice& choice) {
  QString selected;
  QString path = QFileDialog::getOpenFileName(parent(), qs(choice.title), qs(choice.initialPath),
                                              qtFilter(choice.filter), &selected);
  if (path.isEmpty()) return std::nullopt;
  return ChosenFile{ss(path), qtFilterIndex(choice.filter, selected)};
}

std::optional<ChosenFile> QtPrompter::chooseSaveFile(const FileChoice& choice) {
  QFileDialog dialog(parent(), qs(choice.title), qs(choice.initialPath), qtFilter(choice.filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  QStringList filters = dialog.nameFilters();
  if (choice.filterIndex >= 1 && choice.filterIndex <= filters.size())
    dialog.selectNameFilter(filters[choice.filterIndex - 1]);
  // The dialog itself adds the chosen filter's extension to a name typed without one, so
  // its question about overwriting a file asks about the file that will be written.
  auto suffix = [&choice, &filters](const QString& selected) {
    int index = static_cast<int>(filters.indexOf(selected)) + 1;
    return qs(SaveDialog::filterExtension(choice.filter, index)).mid(1);
  };
  dialog.setDefaultSuffix(suffix(dialog.selectedNameFilter()));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, suffix](const QString& f) { dialog.setDefaultSuffix(suffix(f)); });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return ChosenFile{ss(dialog.selectedFiles().first()),
                    qtFilterIndex(choice.filter, dialog.selectedNameFilter())};
}

std::optional<std::string> QtPrompter::chooseFolder(std::string_view initial, std::string_view t) {
  QString path = QFileDialog::getExistingDirectory(parent(), qs(t), qs(initial));
  if (path.isEmpty()) return std::nullopt;
  return ss(path);
}

void QtEvents::processEvents() {
  // A copy calls this at every record: the window is served about a hundred times a second
  // instead (repainting its label at every record made the copy many times slower), which
  // still keeps it responsive and lets a pressed stop through at once.
  if (served_.isValid() && served_.elapsed() < kServeEveryMs) return;
  QApplication::processEvents();
  served_.start();
}

bool QtEvents::cancelled() const {
  return platform::StopSignals::requested();
}

}  // namespace klonar::framework::ui
