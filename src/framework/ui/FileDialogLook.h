#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

class QApplication;
class QFileDialog;

namespace klonar::framework::ui {

// Qt's own file dialog as a Russian user expects it: the file list's sizes ("1,7 МБ", "43
// байта") and dates ("17.03.2005 14:05") in the program's Russian locale rather than the
// system's, its columns wide enough for what they show, the side bar wide enough for its
// entries' names, and the dialog large enough for both. Installed for the application once
// (RussianInterface); every widget-based file dialog gets it as it is shown.
class FileDialogLook : public QObject {
  Q_OBJECT

 public:
  static void install(QApplication& app);
  // What the application-wide filter does to a dialog being shown; once per dialog.
  static void apply(QFileDialog& dialog);
  // The texts of the size column.
  static QString sizeText(qint64 bytes);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using QObject::QObject;
};

}  // namespace klonar::framework::ui
