#pragma once

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

class QAction;

namespace klonar::shell::ui {

// The action module dmKlonars, created by the first login right after the metadata
// connection: the generation and installation commands (alKlonar). A command stays
// disabled until a module gives it its work (setCommand), and says so through its
// action's enabledChanged. The module knows none of the parts behind its commands: the
// program's start-up hands it their command installers (KlonarShell::Options), which give
// the commands their windows and the module the objects those commands share (the two
// working connections with their run services, the installer-builder object: provide).
class TdmKlonars : public QObject {
  Q_OBJECT

 public:
  explicit TdmKlonars(QObject* parent = nullptr);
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

  // Keeps an object that a part's commands share for as long as the module lives, one per
  // type; the objects go, the last given first, after the objects parented to the module
  // (the parts' command objects, which may hold references to them).
  template <class T>
  T& provide(std::unique_ptr<T> object) {
    T& kept = *object;
    services_.push_back({std::type_index(typeid(T)),
                         std::unique_ptr<void, void (*)(void*)>(
                             object.release(), [](void* p) { delete static_cast<T*>(p); })});
    return kept;
  }
  // The object of that type a part gave the module; null when none did.
  template <class T>
  T* service() const {
    for (const Service& s : services_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.object.get());
    return nullptr;
  }

 signals:
  // A later login is about to connect the metadata connection to another database (its
  // windows are closed): the parts let go of what they hold of the old one.
  void loginReplaced();

 private:
  struct Service {
    std::type_index type;
    std::unique_ptr<void, void (*)(void*)> object;
  };
  QList<QAction*> actions_;
  std::vector<Service> services_;
};

}  // namespace klonar::shell::ui
