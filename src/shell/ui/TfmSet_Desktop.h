#pragma once

#include <QDialog>
#include <string>

#include "shell/DesktopSettings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace klonar::shell::ui {

// "Настройка рабочего стола": the workspace colour, the tray flag, the background music
// (on/off, in order or at random, its folder), the colouring of the menus and tool bar,
// the background kind and picture, the skin file and the gradient colours; colours are shown
// as swatches with their Russian names and chosen in the colour dialog. result() is the
// settings with the edits; the caller keeps them on OK.
class TfmSet_Desktop : public QDialog {
  Q_OBJECT

 public:
  // skinFolder: where the skin chooser starts (the database entry's SkinFolder).
  TfmSet_Desktop(const DesktopSettings& settings, QString skinFolder, QWidget* parent = nullptr);
  DesktopSettings result() const;

  QComboBox* cbTypeMenu() const { return typeMenu_; }
  QCheckBox* cbFoneMusic() const { return music_; }
  // Sets the workspace colour (what the colour button chooses).
  void setColor(std::uint32_t color);
  // The colour buttons: a swatch and the colour's Russian name; the stored values keep
  // their text form ("$00313131", "clBlue").
  QPushButton* bbColor() const { return color_; }
  QPushButton* bbBeginColor() const { return beginColor_; }
  QPushButton* bbEndColor() const { return endColor_; }

 private:
  QPushButton* colorButton(const QString& caption);
  void showColor();
  void showColor(QPushButton* button, const std::string& stored);
  DesktopSettings s_;
  QString skinFolder_;
  QPushButton* color_ = nullptr;
  QCheckBox* tray_ = nullptr;
  QCheckBox* music_ = nullptr;
  QRadioButton* inOrder_ = nullptr;
  QRadioButton* random_ = nullptr;
  QComboBox* typeMenu_ = nullptr;
  QComboBox* typeFone_ = nullptr;
  QLineEdit* drawPath_ = nullptr;
  QLineEdit* skin_ = nullptr;
  QPushButton* beginColor_ = nullptr;
  QPushButton* endColor_ = nullptr;
};

}  // namespace klonar::shell::ui
