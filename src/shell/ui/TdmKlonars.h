#pragma once

#include <QList>
#include <QObject>
#include <functional>
#include <memory>

class QAction;

namespace klonar::db {
class Connection;
}
namespace klonar::designer {
class InstallerBuilder;
}
namespace klonar::generation {
class RunServices;
}
namespace klonar::framework {
class Events;
class Log;
class Prompter;
}  // namespace klonar::framework
namespace klonar::platform {
class FileSystem;
}

namespace klonar::shell::ui {

// The action module dmKlonars, created by the first login right after the metadata
// connection: the generation and installation commands (alKlonar), the two working
// connections cnSource and cnRecipient with the run services around them, and the
// installer-builder object. The working connections start with the default logins of the
// generation window's page "Пароли". A command stays disabled until its window is registered
// (setCommand); the windows of those commands belong to the generation and installation
// parts of the designer.
class TdmKlonars : public QObject {
  Q_OBJECT

 public:
  // All must outlive the module; metadata is cnKlonar. Objects parented to the module are
  // destroyed before its run services and installer, so they may hold references to them.
  TdmKlonars(db::Connection& metadata, framework::Log& log, framework::Prompter& prompter,
             framework::Events& events, platform::FileSystem& fs, QObject* parent = nullptr);
  ~TdmKlonars() override;

  // acKlonarGenBD "&Генерация базы данных", acKlonarCopyTable "&Копирование таблицы",
  // acSetupSelectProject "Выбор проекта", acSetupMainInfo "Основная информация",
  // acSetupGroups "Группы установки", acSetupDialogs "Диалоговые окна установки",
  // acSetupModules "Устанавливаемые модули", acSetupCreate "Создание инсталлятора",
  // acSetupAllModules "Модули", acSetupAllDialogs "Диалоговые окна",
  // acSetupTypesDirInst "Типы файлов или каталогов", acKlonarSample "Пример проекта".
  QAction* action(const char* name) const;
  const QList<QAction*>& alKlonar() const { return actions_; }
  // Gives a command its work and enables it.
  void setCommand(const char* name, std::function<void()> run);

  generation::RunServices& run() { return *run_; }
  db::Connection& cnSource();
  db::Connection& cnRecipient();
  designer::InstallerBuilder& installer() { return *installer_; }

 private:
  QList<QAction*> actions_;
  std::unique_ptr<generation::RunServices> run_;
  std::unique_ptr<designer::InstallerBuilder> installer_;
};

}  // namespace klonar::shell::ui
