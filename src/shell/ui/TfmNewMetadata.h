#pragma once

#include <QDialog>
#include <string>

#include "shell/NewMetadataSet.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace klonar::framework {
class Prompter;
}
namespace klonar::platform {
class FileSystem;
}

namespace klonar::shell::ui {

// "Новая база метаданных", opened by "Создать базу..." of the list dialog: the path of the
// new metadata database (a file for the embedded engine, or server:path; "..." chooses a
// file), "Создать хранилище настроек" with the store's path (beside the database until the
// user types another), the user and password the databases are created as (those typed
// in the login, so that it can then log in), "Создать" and "Отмена". "Создать" makes the
// databases (NewMetadataSet) and closes with OK; a failure shows its error box and the
// dialog stays.
class TfmNewMetadata : public QDialog {
  Q_OBJECT

 public:
  // All must outlive the dialog.
  TfmNewMetadata(framework::Prompter& prompter, platform::FileSystem& fs,
                 QWidget* parent = nullptr);

  void setMetadataPath(const std::string& path);
  void setLogin(const std::string& user, const std::string& password);

  QLineEdit* edMetadata() const { return edMetadata_; }
  QLineEdit* edSettings() const { return edSettings_; }
  QCheckBox* cbSettings() const { return cbSettings_; }
  QLineEdit* edUser() const { return edUser_; }
  QLineEdit* edPassword() const { return edPassword_; }
  QPushButton* bbCreate() const { return bbCreate_; }

  // What was created, once the dialog closed with OK (settings empty when none was).
  const NewMetadataSet& created() const { return created_; }

  // "Создать".
  void create();
  // "...": a file chosen for the metadata database.
  void chooseFile();

 private:
  framework::Prompter& prompter_;
  platform::FileSystem& fs_;
  QLineEdit* edMetadata_ = nullptr;
  QLineEdit* edSettings_ = nullptr;
  QCheckBox* cbSettings_ = nullptr;
  QLineEdit* edUser_ = nullptr;
  QLineEdit* edPassword_ = nullptr;
  QPushButton* bbCreate_ = nullptr;
  // The store's path follows the database's until the user edits it.
  bool settingsTyped_ = false;
  NewMetadataSet created_;
};

}  // namespace klonar::shell::ui
