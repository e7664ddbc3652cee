#include "shell/ui/TfmPassword.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/IniFile.h"
#include "framework/Prompter.h"
#include "framework/ui/Guard.h"
#include "framework/ui/QtText.h"
#include "platform/FileSystem.h"
#include "shell/ui/ProductPanel.h"

namespace klonar::shell::ui {

using framework::ui::qs;
using framework::ui::ss;

namespace {

constexpr const char* kSection = "TfmPasswKlonar";

}  // namespace

TfmPassword::TfmPassword(framework::Prompter& prompter, platform::FileSystem& fs,
                         std::string pswPath, std::string stateFile, QWidget* parent)
    : QDialog(parent),
      prompter_(prompter),
      fs_(fs),
      stateFile_(std::move(stateFile)),
      form_(prompter, fs, std::move(pswPath)) {
  setObjectName("fmPasswKlonar");
  setWindowTitle("Вход в систему");
  // A dialog with a title and no window buttons: no close box, and a fixed size, so that no
  // window manager offers to minimise or maximise it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(new ProductPanel(this));
  auto* fields = new QFormLayout;
  edUser_ = new QLineEdit(this);
  edUser_->setObjectName("edUser");
  edPassword_ = new QLineEdit(this);
  edPassword_->setObjectName("edPassword");
  edPassword_->setEchoMode(QLineEdit::Password);
  edRights_ = new QLineEdit(this);
  edRights_->setObjectName("edRights");
  fields->addRow("&Пользователь", edUser_);
  fields->addRow("П&ароль", edPassword_);
  fields->addRow("&Права", edRights_);
  layout->addLayout(fields);
  cbSave_ = new QCheckBox("Сохранять пароль", this);
  cbSave_->setObjectName("cbSavePassword");
  layout->addWidget(cbSave_);
  buttons_ = new QHBoxLayout;
  buttons_->addStretch();
  bbOk_ = new QPushButton("Готово", this);
  bbOk_->setObjectName("bbOk");
  bbOk_->setDefault(true);
  bbExit_ = new QPushButton("Выход", this);
  bbExit_->setObjectName("bbExit");
  buttons_->addWidget(bbOk_);
  buttons_->addWidget(bbExit_);
  layout->addLayout(buttons_);

  // Creation: the system's user name; the remembered box state and rights.
  form_.created();
  IniFile state = platform::readIniFile(fs_, stateFile_);
  form_.savePassword = state.readFlag(kSection, "SavePassword", false);
  form_.rights = state.readString(kSection, "Rights", "");
  edUser_->setText(qs(form_.userName));
  edRights_->setText(qs(form_.rights));
  cbSave_->setChecked(form_.savePassword);

  connect(bbOk_, &QPushButton::clicked, this, [this] { okPressed(); });
  connect(bbExit_, &QPushButton::clicked, this, [this] { exitPressed(); });
}

TfmPassword::~TfmPassword() = default;

void TfmPassword::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  edPassword_->setFocus();
  form_.shown();
  edUser_->setText(qs(form_.userName));
  edPassword_->setText(qs(form_.password));
  // Only now does ticking the box ask, so that restoring its state asks nothing.
  // Toggled, not clicked: a screen reader's toggle action ticks the box without a click.
  connect(cbSave_, &QCheckBox::toggled, this, [this](bool checked) {
    bool on = form_.setSavePassword(checked);
    if (on != checked) cbSave_->setChecked(on);
  });
}

void TfmPassword::readFields() {
  form_.userName = ss(edUser_->text());
  form_.password = ss(edPassword_->text());
  form_.rights = ss(edRights_->text());
  form_.savePassword = cbSave_->isChecked();
}

void TfmPassword::finish(int result) {
  readFields();
  framework::ui::guarded(prompter_, [&] {
    form_.closing();
    IniFile state = platform::readIniFile(fs_, stateFile_);
    state.writeFlag(kSection, "SavePassword", form_.savePassword);
    state.writeString(kSection, "Rights", form_.rights);
    fs_.writeFile(stateFile_, state.serialize());
  });
  done(result);
}

void TfmPassword::okPressed() {
  finish(QDialog::Accepted);
}

void TfmPassword::escapePressed() {
  if (!atStart_) {
    done(QDialog::Rejected);
    return;
  }
  if (prompter_.askYesNo("Выйти из программы ?", "Выход", framework::Icon::Warning) ==
      framework::Answer::Yes)
    exitPressed();
}

void TfmPassword::exitPressed() {
  finish(QDialog::Rejected);
  if (onExit) onExit();
}

}  // namespace klonar::shell::ui
