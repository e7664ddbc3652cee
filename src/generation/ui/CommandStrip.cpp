#include "generation/ui/CommandStrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace klonar::generation::ui {

namespace {

struct Command {
  const char* name;
  const char* caption;
  const char* hint;  // lines separated by "\n"
};

// Rows of the strip, in order; the glyph buttons open the first one.
const std::vector<std::vector<Command>>& rows() {
  static const std::vector<std::vector<Command>> r = {
      {{"sbCopy", "Перекачать информацию", ""},
       {"sbPlan", "План", "Что сделает перекачка:\nпрогноз по обеим базам\nбез изменений в них"},
       {"sbGenProcs", "Хранимки", "Генерация хранимых процедур"},
       {"sbSinhronizeSpisokTables", "Синхронизировать названия таблиц", ""}},
      {{"sbActiveAllTrigger", "Включить все триггеры", ""},
       {"sbNoActiveAllTrigger", "Отключить все триггеры", ""},
       {"sbActiveAllIndex", "Включить все индексы", ""},
       {"sbNoActiveAllIndex", "Отключить все индексы", ""}},
      {{"sbCreateGenerator", "Создать генераторы", ""},
       {"sbDeleteGenerat", "Удалить генераторы", ""},
       {"sbAlterGenerat", "Обновить генератор", ""},
       {"sbCheckAll", "Отметить", "Отмечает все\nтаблицы"},
       {"sbUnCheck", "Убрать", "Убирает отметку \nвсех таблиц"},
       {"sbSetIsp_Update", "И=Обн", ""},
       {"sbIsh_My", "И=Мои", ""}},
      {{"sbCreateFUpdate", "Файл обновления", "Создать файл \nобновления"},
       {"sbCreateFileUpdates", "Создать файлы обновлений", ""},
       {"sbImportTable", "Импортировать таблицу", ""},
       {"sbImportAllTable", "Импортировать все таблицы", ""}},
  };
  return r;
}

QToolButton* glyphButton(const char* name, Qt::ArrowType arrow, const QString& accessible,
                         QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setArrowType(arrow);
  b->setAccessibleName(accessible);
  b->setToolTip(accessible);
  b->setAutoRaise(false);
  return b;
}

}  // namespace

CommandStrip::CommandStrip(QWidget* parent) : QWidget(parent) {
  setObjectName("paStrip");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  QToolButton* up = glyphButton("sbPrevTbl", Qt::UpArrow, "Таблица выше", this);
  QToolButton* down = glyphButton("sbNextTbl", Qt::DownArrow, "Таблица ниже", this);
  buttons_.push_back(up);
  buttons_.push_back(down);
  bool first = true;
  for (const auto& row : rows()) {
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    if (first) {
      line->addWidget(up);
      line->addWidget(down);
      line->addSpacing(8);
      first = false;
    }
    for (const Command& cmd : row) {
      auto* b = new QPushButton(QString::fromUtf8(cmd.caption), this);
      b->setObjectName(cmd.name);
      b->setToolTip(QString::fromUtf8(cmd.hint));
      b->setAutoDefault(false);
      buttons_.push_back(b);
      line->addWidget(b);
    }
    line->addStretch();
    layout->addLayout(line);
  }
  button("sbGenProcs")->setEnabled(false);
  auto* labels = new QHBoxLayout;
  labels->setSpacing(24);
  const char* names[] = {"lbProjects", "lbTables", "lbTable"};
  for (int i = 0; i < 3; ++i) {
    labels_[i] = new QLabel(this);
    labels_[i]->setObjectName(names[i]);
    labels->addWidget(labels_[i]);
  }
  labels->addStretch();
  layout->addLayout(labels);
}

QAbstractButton* CommandStrip::button(const char* name) const {
  for (QAbstractButton* b : buttons_)
    if (b->objectName() == name) return b;
  return nullptr;
}

void CommandStrip::setLabels(const QString& projects, const QString& tables, const QString& table) {
  labels_[0]->setText(projects);
  labels_[1]->setText(tables);
  labels_[2]->setText(table);
}

}  // namespace klonar::generation::ui
