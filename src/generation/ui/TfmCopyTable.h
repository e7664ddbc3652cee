#pragma once

#include <memory>

#include "framework/ui/TMDIChild.h"
#include "platform/MachineProfile.h"

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace klonar::framework {
class Log;
}

namespace klonar::generation {
class CopyTable;
class RunServices;
}  // namespace klonar::generation

namespace klonar::generation::ui {

// The table copy window "Копирование таблиц" over CopyTable: the groups "Источник" (alias,
// database file name with a browse button, table) and "Получатель" (database file name
// with a browse button, table), the memo "Поля", and the two copy buttons. 334 pixels
// wide, at least 325 high; at most one is open. The alias variants show the progress form
// "Копирование данных", whose "Отмена" stops the copy after the record being copied. The
// copy uses the working connections with the logins they hold (those last set by a
// generation command, else the defaults). While a copy runs the window's controls are
// disabled, every other command does nothing and the window refuses to close. The services
// must outlive the window.
class TfmCopyTable : public framework::ui::TMDIChild {
  Q_OBJECT

 public:
  // The aliases come from the machine profile given, else from the one of this machine.
  explicit TfmCopyTable(RunServices& services,
                        std::unique_ptr<platform::MachineProfile> profile = nullptr);
  ~TfmCopyTable() override;

  QLineEdit* edAlias() const { return edAlias_; }
  QLineEdit* feSource() const { return feSource_; }
  QLineEdit* edSource() const { return edSource_; }
  QLineEdit* feRecipient() const { return feRecipient_; }
  QLineEdit* edRecipient() const { return edRecipient_; }
  QPlainTextEdit* meFields() const { return meFields_; }
  QPushButton* sbCopyTableIndex() const { return byNumber_; }
  QPushButton* sbCopyTableName() const { return byName_; }

  // The browse button of a file name field: the file-open dialog; a chosen file becomes
  // the field's text.
  void browse(QLineEdit* field);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QGroupBox* sourceGroup();
  QGroupBox* recipientGroup();
  QLineEdit* fileNameEdit(QWidget* parent);
  void copy(bool byName);

  framework::Log& log_;
  std::unique_ptr<platform::MachineProfile> profile_;
  std::unique_ptr<CopyTable> copy_;
  QLineEdit* edAlias_ = nullptr;
  QLineEdit* feSource_ = nullptr;
  QLineEdit* edSource_ = nullptr;
  QLineEdit* feRecipient_ = nullptr;
  QLineEdit* edRecipient_ = nullptr;
  QPlainTextEdit* meFields_ = nullptr;
  QPushButton* byNumber_ = nullptr;
  QPushButton* byName_ = nullptr;
};

}  // namespace klonar::generation::ui
