#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace klonar::setup::wizard {

// The script chooser "Файл установки": the names of the "*.isr" files in flbFiles;
// "Выбрать" or a double click on a name chooses, "Отмена" or closing cancels.
class TfmIniFiles_List : public QDialog {
  Q_OBJECT

 public:
  explicit TfmIniFiles_List(const std::vector<std::string>& names, QWidget* parent = nullptr);
  // Shows the chooser modally: the chosen name, nothing when cancelled.
  std::optional<std::string> choose();

  QListWidget* flbFiles() const { return flbFiles_; }
  QPushButton* btnSelect() const { return btnSelect_; }
  QPushButton* btnCancel() const { return btnCancel_; }

 private:
  void flbFilesDblClick();
  QListWidget* flbFiles_ = nullptr;
  QPushButton* btnSelect_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};

}  // namespace klonar::setup::wizard
