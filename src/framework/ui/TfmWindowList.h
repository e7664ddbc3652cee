#pragma once

#include <QDialog>
#include <QPointer>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QTableWidget;

namespace klonar::framework::ui {

// "Окна программы": the document windows of the frame with "№", "Название формы" and
// "Заглавие формы". "Выбрать" or a double click brings the chosen window to the front and
// closes; "Отмена" closes; "Обновить" reads the list again. Shown modally.
class TfmWindowList : public QDialog {
  Q_OBJECT

 public:
  TfmWindowList(QMdiArea* frame, QWidget* parent = nullptr);
  void reread();
  // "Выбрать" on the current row.
  void choose();

  QTableWidget* grid() const { return grid_; }

 private:
  QMdiArea* frame_;
  QTableWidget* grid_ = nullptr;
  std::vector<QPointer<QMdiSubWindow>> windows_;
};

}  // namespace klonar::framework::ui
