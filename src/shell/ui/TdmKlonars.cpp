#include "shell/ui/TdmKlonars.h"

#include <QAction>

#include "db/Connection.h"
#include "designer/InstallerBuilder.h"
#include "framework/ui/Guard.h"
#include "framework/ui/UiServices.h"
#include "generation/PasswordsPage.h"
#include "generation/RunServices.h"
#include "platform/MachineProfile.h"

namespace klonar::shell::ui {

TdmKlonars::TdmKlonars(db::Connection& metadata, framework::Log& log, framework::Prompter& prompter,
                       framework::Events& events, platform::FileSystem& fs, QObject* parent)
    : QObject(parent),
      run_(std::make_unique<generation::RunServices>(log, prompter, events, fs)),
      installer_(std::make_unique<designer::InstallerBuilder>(metadata, fs, prompter, events)) {
  setObjectName("dmKlonars");
  // Until a generation command sets their logins, the working connections hold the
  // defaults of the page "Пароли" (the table copy sets only their databases).
  generation::LoginFields login =
      generation::PasswordsPage::defaultLogin(platform::MachineProfile::load());
  for (db::Connection* c : {&run_->cnSource, &run_->cnRecipient}) {
    c->setParam("User_Name", login.user);
    c->setParam("Password", login.password);
    c->setParam("SQLDialect", login.dialect);
    c->setParam("ServerCharSet", login.charset);
  }
  const std::pair<const char*, const char*> commands[] = {
      {"acKlonarGenBD", "&Генерация базы данных"},
      {"acKlonarCopyTable", "&Копирование таблицы"},
      {"acSetupSelectProject", "Выбор проекта"},
      {"acSetupMainInfo", "Основная информация"},
      {"acSetupGroups", "Группы установки"},
      {"acSetupDialogs", "Диалоговые окна установки"},
      {"acSetupModules", "Устанавливаемые модули"},
      {"acSetupCreate", "Создание инсталлятора"},
      {"acSetupAllModules", "Модули"},
      {"acSetupAllDialogs", "Диалоговые окна"},
      {"acSetupTypesDirInst", "Типы файлов или каталогов"},
      {"acKlonarSample", "Пример проекта"},
  };
  for (const auto& [name, caption] : commands) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(name);
    a->setEnabled(false);
    actions_.push_back(a);
  }
}

TdmKlonars::~TdmKlonars() {
  // The objects parented to the module (the command objects of the installers) hold
  // references to the run services and the installer: they go first, while those members
  // still exist, not in ~QObject after the members are gone.
  while (!children().isEmpty())
    delete children().last();
  actions_.clear();
}

QAction* TdmKlonars::action(const char* name) const {
  for (QAction* a : actions_)
    if (a->objectName() == name) return a;
  return nullptr;
}

void TdmKlonars::setCommand(const char* name, std::function<void()> run) {
  QAction* a = action(name);
  if (!a) return;
  disconnect(a, &QAction::triggered, nullptr, nullptr);
  connect(a, &QAction::triggered, this,
          [run] { framework::ui::guarded(framework::ui::uiPrompter(), run); });
  a->setEnabled(true);
}

db::Connection& TdmKlonars::cnSource() {
  return run_->cnSource;
}

db::Connection& TdmKlonars::cnRecipient() {
  return run_->cnRecipient;
}

}  // namespace klonar::shell::ui
