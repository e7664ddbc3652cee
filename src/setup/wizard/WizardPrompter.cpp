#include "setup/wizard/WizardPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "base/Text.h"
#include "platform/LocalFileSystem.h"
#include "platform/SystemPath.h"

namespace klonar::setup::wizard {
namespace {

QString q(std::string_view s) {
  std::string t = text::replaceAll(text::replaceAll(s, "\r\n", "\n"), "\r", "\n");
  return QString::fromStdString(t);
}

QMessageBox::Icon qtIcon(framework::Icon icon) {
  switch (icon) {
    case framework::Icon::Information:
      return QMessageBox::Information;
    case framework::Icon::Warning:
      return QMessageBox::Warning;
    case framework::Icon::Error:
      return QMessageBox::Critical;
    case framework::Icon::Question:
      return QMessageBox::Question;
    default:
      return QMessageBox::NoIcon;
  }
}

QString titleOr(std::string_view title) {
  return title.empty() ? QApplication::applicationDisplayName() : q(title);
}

}  // namespace

void WizardPrompter::errorBox(std::string_view text) {
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка"), q(text), QMessageBox::Ok);
  box.exec();
}

void WizardPrompter::message(std::string_view text, std::string_view title, framework::Icon icon) {
  QMessageBox box(qtIcon(icon), titleOr(title), q(text), QMessageBox::Ok);
  box.exec();
}

framework::Answer WizardPrompter::askYesNo(std::string_view text, std::string_view title,
                                           framework::Icon icon) {
  QMessageBox box(qtIcon(icon), titleOr(title), q(text), QMessageBox::Yes | QMessageBox::No);
  return box.exec() == QMessageBox::Yes ? framework::Answer::Yes : framework::Answer::No;
}

framework::Answer WizardPrompter::askYesNoCancel(std::string_view text, std::string_view title,
                                                 framework::Icon icon) {
  QMessageBox box(qtIcon(icon), titleOr(title), q(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  int r = box.exec();
  return r == QMessageBox::Yes  ? framework::Answer::Yes
         : r == QMessageBox::No ? framework::Answer::No
                                : framework::Answer::Cancel;
}

QString WizardPrompter::qtFilter(const std::string& filter) {
  std::vector<std::string> parts = text::split(filter, '|');
  QStringList out;
  for (size_t i = 0; i + 1 < parts.size(); i += 2)
    out << QString::fromStdString(parts[i] + " (" + text::replaceAll(parts[i + 1], ";", " ") + ")");
  return out.join(QStringLiteral(";;"));
}

std::optional<framework::ChosenFile> WizardPrompter::chooseFile(const framework::FileChoice& choice,
                                                                bool save) {
  QFileDialog dialog(nullptr, q(choice.title));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (!save) dialog.setFileMode(QFileDialog::ExistingFile);
  QString filter = qtFilter(choice.filter);
  QStringList filters = filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (choice.filterIndex >= 1 && choice.filterIndex <= filters.size())
    dialog.selectNameFilter(filters[choice.filterIndex - 1]);
  std::string ext = text::trim(choice.defaultExtension);
  while (!ext.empty() && (ext.front() == '*' || ext.front() == '.'))
    ext.erase(0, 1);
  if (!ext.empty()) dialog.setDefaultSuffix(QString::fromStdString(ext));
  if (!choice.initialPath.empty())
    dialog.selectFile(QString::fromStdString(fs_.native(choice.initialPath).string()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return framework::ChosenFile{
      platform::toSystemPath(fs_.profile(), dialog.selectedFiles().first().toStdString()),
      static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

std::optional<framework::ChosenFile> WizardPrompter::chooseOpenFile(
    const framework::FileChoice& choice) {
  return chooseFile(choice, false);
}

std::optional<framework::ChosenFile> WizardPrompter::chooseSaveFile(
    const framework::FileChoice& choice) {
  return chooseFile(choice, true);
}

std::optional<std::string> WizardPrompter::chooseFolder(std::string_view initial,
                                                        std::string_view title) {
  QString dir = QFileDialog::getExistingDirectory(
      nullptr, q(title), QString::fromStdString(fs_.native(initial).string()));
  if (dir.isEmpty()) return std::nullopt;
  return platform::toSystemPath(fs_.profile(), dir.toStdString());
}

}  // namespace klonar::setup::wizard
