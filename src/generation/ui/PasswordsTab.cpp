#include "generation/ui/PasswordsTab.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "framework/ui/QtText.h"
#include "generation/PasswordsPage.h"

namespace klonar::generation::ui {

using framework::ui::qs;
using framework::ui::ss;

PasswordsTab::PasswordsTab(PasswordsPage& page, QWidget* parent) : QWidget(parent) {
  setObjectName("tsPasswords");
  auto* row = new QHBoxLayout;
  row->addWidget(group("Источник", "gbSource", page.source));
  row->addWidget(group("Получатель", "gbRecipient", page.recipient));
  row->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addStretch();
}

QGroupBox* PasswordsTab::group(const QString& title, const char* name, LoginFields& login) {
  auto* box = new QGroupBox(title, this);
  box->setObjectName(name);
  auto* form = new QFormLayout(box);
  struct Entry {
    const char* label;
    std::string LoginFields::*member;
    bool masked;
  };
  const Entry entries[] = {{"Имя пользователя", &LoginFields::user, false},
                           {"Пароль", &LoginFields::password, true},
                           {"SQL диалект", &LoginFields::dialect, false},
                           {"Кодировка", &LoginFields::charset, false}};
  for (const Entry& e : entries) {
    auto* edit = new QLineEdit(qs(login.*e.member), box);
    edit->setMinimumWidth(200);
    if (e.masked) edit->setEchoMode(QLineEdit::Password);
    auto* label = new QLabel(QString::fromUtf8(e.label), box);
    label->setBuddy(edit);
    edit->setAccessibleName(label->text());
    std::string LoginFields::*member = e.member;
    connect(edit, &QLineEdit::textChanged, this,
            [&login, member](const QString& t) { login.*member = ss(t); });
    form->addRow(label, edit);
  }
  return box;
}

QLineEdit* PasswordsTab::field(const QString& groupTitle, const QString& label) const {
  for (QGroupBox* box : findChildren<QGroupBox*>()) {
    if (box->title() != groupTitle) continue;
    for (QLabel* l : box->findChildren<QLabel*>())
      if (l->text() == label) return qobject_cast<QLineEdit*>(l->buddy());
  }
  return nullptr;
}

}  // namespace klonar::generation::ui
