#include "generation/ui/ScriptsTab.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "generation/ui/GenColumns.h"
#include "generation/ui/GenGrid.h"

namespace klonar::generation::ui {

namespace {

QPushButton* command(const char* name, const char* caption, const char* hint, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  b->setToolTip(QString::fromUtf8(hint));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

ScriptsTab::ScriptsTab(QWidget* parent) : QWidget(parent) {
  setObjectName("tsScripts");
  grid_ = new GenGrid("deScripts", QStringLiteral("Файлы скриптов"), GenColumns::scripts(), this);
  exec_ = command("sbExecScripts", "Выполнить скрипт", "Выполняет текущий\nфайл скриптов", this);
  execAll_ =
      command("sbExecAllScripts", "Выполнить все скрипты", "Выполняет все\nфайлы скриптов", this);
  sync_ = command("sbSynhronizeScr", "Синхронизировать скрипты",
                  "Синхронизирует скрипты в базе данных\nи в файле", this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(exec_);
  buttons->addWidget(execAll_);
  buttons->addWidget(sync_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
}

}  // namespace klonar::generation::ui
