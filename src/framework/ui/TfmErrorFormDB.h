#pragma once

#include <QDialog>

#include "framework/ErrorFormState.h"
#include "framework/ErrorView.h"

class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace klonar::framework::ui {

class TfmEditErrorDB;

// The error window "Ошибка" of an error catalogue component: on top of other windows,
// centred, not modal. The raw error text above, the explanation below (both read-only),
// "Редактировать описание" opens the editor on the window's copy of the record, "Принять"
// hands the record back to the component (which saves it when it was edited) and closes,
// "Отмена" closes without handing anything back. The window stays for the next error.
class TfmErrorFormDB : public QDialog, public ErrorView {
  Q_OBJECT

 public:
  explicit TfmErrorFormDB(QWidget* parent = nullptr);
  ~TfmErrorFormDB() override;

  void show(const ErrorMessage& record, ErrorCatalogue& owner) override;

  const ErrorFormState& state() const { return state_; }
  QPlainTextEdit* meMessage() const { return meMessage_; }
  QPlainTextEdit* meNative() const { return meNative_; }
  QToolButton* sbEdit() const { return sbEdit_; }
  QPushButton* bbOk() const { return bbOk_; }
  QPushButton* bbCancel() const { return bbCancel_; }
  // The editor, once "Редактировать описание" made it.
  TfmEditErrorDB* editor() const { return editor_; }

  // "Редактировать описание": the editor, modally; on OK both boxes are refilled.
  void editExplanation();
  // "Принять".
  void acceptRecord();

 private:
  void fill();
  ErrorFormState state_;
  QPlainTextEdit* meMessage_ = nullptr;
  QPlainTextEdit* meNative_ = nullptr;
  QToolButton* sbEdit_ = nullptr;
  QPushButton* bbOk_ = nullptr;
  QPushButton* bbCancel_ = nullptr;
  TfmEditErrorDB* editor_ = nullptr;
};

}  // namespace klonar::framework::ui
