#pragma once

#include <QWidget>

class QPushButton;

namespace klonar::generation::ui {

class GenGrid;

// The page "Файлы скриптов": the script grid and, under it, "Выполнить скрипт",
// "Выполнить все скрипты" and "Синхронизировать скрипты".
class ScriptsTab : public QWidget {
  Q_OBJECT

 public:
  explicit ScriptsTab(QWidget* parent = nullptr);

  GenGrid* deScripts() const { return grid_; }
  QPushButton* sbExecScripts() const { return exec_; }
  QPushButton* sbExecAllScripts() const { return execAll_; }
  QPushButton* sbSynhronizeScr() const { return sync_; }

 private:
  GenGrid* grid_;
  QPushButton* exec_;
  QPushButton* execAll_;
  QPushButton* sync_;
};

}  // namespace klonar::generation::ui
