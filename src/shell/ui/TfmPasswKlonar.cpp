#include "shell/ui/TfmPasswKlonar.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "framework/ui/Guard.h"
#include "framework/ui/QtText.h"
#include "platform/LocalFileSystem.h"
#include "shell/LoginSequence.h"
#include "shell/ui/TfmDataBases.h"

namespace klonar::shell::ui {

using framework::ui::ss;

TfmPasswKlonar::TfmPasswKlonar(ShellSession& session, framework::Prompter& prompter,
                               platform::FileSystem& fs, std::string listPath, std::string pswPath,
                               std::string stateFile, QWidget* parent)
    : TfmPassword(prompter, fs, std::move(pswPath), std::move(stateFile), parent),
      session_(session),
      prompter_(prompter),
      fs_(fs),
      listPath_(std::move(listPath)) {
  bbDataBases_ = new QPushButton("&Базы данных", this);
  bbDataBases_->setObjectName("bbDataBases");
  bbDataBases_->setAutoDefault(false);
  buttons()->insertWidget(0, bbDataBases_);
  connect(bbDataBases_, &QPushButton::clicked, this, &TfmPasswKlonar::openDataBases);
}

void TfmPasswKlonar::openDataBases() {
  const platform::MachineProfile& profile =
      dynamic_cast<platform::LocalFileSystem*>(&fs_)
          ? dynamic_cast<platform::LocalFileSystem&>(fs_).profile()
          : platform::LocalFileSystem::instance().profile();
  TfmDataBases list(prompter_, fs_, profile, listPath_, this);
  list.setLogin(ss(edUser()->text()), ss(edPassword()->text()));
  if (showListDialog)
    showListDialog(list);
  else
    list.exec();
}

void TfmPasswKlonar::okPressed() {
  std::string user = ss(edUser()->text());
  std::string password = ss(edPassword()->text());
  std::string rights = ss(edRights()->text());
  // The windows of the old login go first; one that keeps an edit the server refuses
  // stays, and so does the session it works in.
  if (beforeLogin && !beforeLogin()) {
    TfmPassword::okPressed();
    return;
  }
  framework::ui::guarded(prompter_, [&] {
    LoginSequence sequence(session_, prompter_, fs_, listPath_);
    sequence.offerFirstStart(firstStartFolder_);
    sequence.run(user, password, rights);
  });
  TfmPassword::okPressed();
}

}  // namespace klonar::shell::ui
