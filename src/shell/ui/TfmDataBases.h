#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <memory>

#include "shell/DatabaseListModel.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace klonar::shell::ui {

// "Базы данных": the entries of the list file on the left ("Название базы данных"), the
// current entry's columns on the right (pages "Главное" and "Дополнительное", with file
// and folder choosers), "По умолчанию", "Копия", "Удалить", "Сохранить", "Выбрать"
// (Alt+Enter, or a double click; saves and closes with OK) and "Отмена" (Shift+Esc; closes
// without saving). Insert in the list adds an empty entry. Every change of a control goes
// into the current entry at once. "Создать базу..." makes a new metadata database and
// settings store (TfmNewMetadata) and puts their paths into the current entry (a new one
// when the list is empty), which becomes the default when no entry is.
class TfmDataBases : public QDialog {
  Q_OBJECT

 public:
  // All must outlive the dialog; path is the list file.
  TfmDataBases(framework::Prompter& prompter, platform::FileSystem& fs,
               const platform::MachineProfile& profile, std::string path,
               QWidget* parent = nullptr);

  DatabaseListModel& model() { return model_; }
  QTableWidget* grid() const { return grid_; }
  // The edit of a column (DatabaseListModel::Column).
  QLineEdit* edit(int column) const;
  QCheckBox* cbDefault() const { return cbDefault_; }
  QPushButton* button(const QString& caption) const;

  void choose();    // "Выбрать"
  void saveList();  // "Сохранить"
  // "Создать базу...".
  void createDatabase();
  // The login typed in the login dialog, which new databases are created as.
  void setLogin(std::string user, std::string password);
  // The new-database dialog is shown through this when set (tests answer it), else modally.
  std::function<void(QDialog&)> showNewDatabase;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void refill();
  void showCurrent();
  QWidget* page(const std::vector<std::pair<int, const char*>>& fields);
  std::string suggestedPath() const;
  framework::Prompter& prompter_;
  platform::FileSystem& fs_;
  std::string listPath_;
  std::string loginUser_;
  std::string loginPassword_;
  DatabaseListModel model_;
  QTableWidget* grid_ = nullptr;
  QTabWidget* pages_ = nullptr;
  std::map<int, QLineEdit*> edits_;
  QCheckBox* cbDefault_ = nullptr;
  bool loading_ = false;
};

}  // namespace klonar::shell::ui
