#pragma once

#include <QWidget>

class QGroupBox;
class QLineEdit;

namespace klonar::generation {
struct LoginFields;
struct PasswordsPage;
}  // namespace klonar::generation

namespace klonar::generation::ui {

// The page "Пароли": the groups "Источник" and "Получатель", each with the fields
// "Имя пользователя", "Пароль" (masked), "SQL диалект" and "Кодировка", labels as their
// buddies. The fields start from the page's values and write them back as they are typed.
// The page must outlive the widget.
class PasswordsTab : public QWidget {
  Q_OBJECT

 public:
  explicit PasswordsTab(PasswordsPage& page, QWidget* parent = nullptr);

  // A field by group ("Источник" / "Получатель") and label.
  QLineEdit* field(const QString& group, const QString& label) const;

 private:
  QGroupBox* group(const QString& title, const char* name, LoginFields& login);
};

}  // namespace klonar::generation::ui
