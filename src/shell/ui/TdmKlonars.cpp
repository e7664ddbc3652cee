#include "shell/ui/TdmKlonars.h"

#include <QAction>

#include "framework/ui/Guard.h"
#include "framework/ui/UiServices.h"

namespace klonar::shell::ui {

TdmKlonars::TdmKlonars(QObject* parent) : QObject(parent) {
  setObjectName("dmKlonars");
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
  // The objects parented to the module (the parts' command objects) hold references to the
  // objects the parts provided: they go first, while those still exist, not in ~QObject
  // after the members are gone.
  while (!children().isEmpty())
    delete children().last();
  actions_.clear();
  while (!services_.empty())
    services_.pop_back();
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

}  // namespace klonar::shell::ui
