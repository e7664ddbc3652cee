#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "framework/ui/TfmChildEhBrows.h"

class QMdiArea;
class QPushButton;

namespace klonar::designer {
class SetupProjects;
}

namespace klonar::designer::ui {

class ErrorHooks;
class SetupTableGrid;

// "Выбор проекта": the list of all projects (the project list of SetupProjects, whose current
// row is the selected project), shown modally. Opening it reopens the list in the grid's
// order, so its first project becomes current. Typing searches the current column
// incrementally; F2 edits a name or file name in place (each change is applied at once and
// re-reads the list). A double click acts as "Выбрать" (OK), "Отмена" closes with Cancel;
// the row current when the window closes is the selection either way. "Отмена" drops a
// change not yet stored; closing the window any other way posts it, and a post the server
// refuses keeps the window open with the refusal shown. SetupProjects must outlive the window.
class TfmSelect_Proj_Setup : public framework::ui::TfmChildEhBrows {
  Q_OBJECT

 public:
  explicit TfmSelect_Proj_Setup(SetupProjects& setup);
  ~TfmSelect_Proj_Setup() override;

  // Makes the window over `owner`'s frame and shows it modally; true when it closed with
  // "Выбрать". The window is freed when this returns.
  static bool Execute(QMdiArea* owner, SetupProjects& setup);

  void OpenData() override;
  // "Выбрать": posts a pending change and closes with OK (nothing happens while the list
  // is empty or the change is refused).
  void select();
  // "Новый проект": a new row with the next project number (as the generation window's
  // project grid numbers it), its name's cell open for typing; "Выбрать" stores and selects
  // it.
  void newProject();
  // "Отмена".
  void cancel();
  // One typed text of the incremental search; returns whether a project matched.
  bool searchType(const QString& typed);

  QPushButton* bbNew() const { return bbNew_; }
  QPushButton* bbOk() const { return bbOk_; }
  QPushButton* bbCancel() const { return bbCancel_; }
  SetupTableGrid& grid() { return *grid_; }
  // Told the result when the window closes.
  std::function<void(bool accepted)> onClosed;

 protected:
  void closing() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SetupProjects& setup_;
  std::unique_ptr<SetupTableGrid> grid_;
  std::unique_ptr<ErrorHooks> hooks_;
  QPushButton* bbNew_ = nullptr;
  QPushButton* bbOk_ = nullptr;
  QPushButton* bbCancel_ = nullptr;
  QString search_;
  int searchColumn_ = -1;
  bool accepted_ = false;
};

}  // namespace klonar::designer::ui
