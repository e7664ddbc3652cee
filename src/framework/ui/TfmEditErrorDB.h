#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace klonar::framework::ui {

// The explanation editor "Редактирование описания": on top, shown modally. "Исходное
// описание" shows the error text (read-only), "Перевод" the explanation to edit.
// "Выбрать" (Ctrl+Enter) accepts, "Отмена" (Shift+Esc) rejects.
class TfmEditErrorDB : public QDialog {
  Q_OBJECT

 public:
  explicit TfmEditErrorDB(QWidget* parent = nullptr);

  // Fills the boxes before showing.
  void setTexts(const std::string& message, const std::string& explanation);
  std::string explanation() const;

  QPlainTextEdit* meSource() const { return meSource_; }
  QPlainTextEdit* meTranslation() const { return meTranslation_; }
  QPushButton* bbOk() const { return bbOk_; }
  QPushButton* bbCancel() const { return bbCancel_; }

 private:
  QPlainTextEdit* meSource_ = nullptr;
  QPlainTextEdit* meTranslation_ = nullptr;
  QPushButton* bbOk_ = nullptr;
  QPushButton* bbCancel_ = nullptr;
};

}  // namespace klonar::framework::ui
